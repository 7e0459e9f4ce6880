#include "ui/control.h"

#include <algorithm>

#include "util/reentry.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/form.h"

namespace veltrum::ui {

Control::Control(Control* parent, ControlKind kind, std::string name)
    : kind_(kind), name_(std::move(name)), parent_(parent) {
    if (parent_) {
        parent_->children_.push_back(this);
        font_ = parent_->font_;
        if (Form* f = form()) f->controlAdded(*this);
    }
}

Control::~Control() {
    for (Control* c : children_) c->parent_ = nullptr;
    if (parent_) {
        if (Form* f = form()) f->controlRemoved(*this);
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (align_ != Align::None) parent_->realign();
    }
}

Form* Control::form() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return c->kind_ == ControlKind::Form ? static_cast<Form*>(const_cast<Control*>(c)) : nullptr;
}

void Control::changed(Change what) {
    if (Form* f = form()) f->controlChanged(*this, what);
}

void Control::setBounds(const Rect& r) {
    if (r == bounds_) return;
    const bool resized = r.width() != bounds_.width() || r.height() != bounds_.height();
    bounds_ = r;
    changed(Change::Bounds);
    if (resized) realign();
    notifyParentLayout();
}

void Control::setAlign(Align a) {
    if (a == align_) return;
    align_ = a;
    if (parent_) parent_->realign();
}

void Control::notifyParentLayout() {
    if (parent_ && align_ != Align::None) parent_->realign();
}

void Control::realign() {
    const ReentryGuard once(inRealign_);
    if (once.entered()) layoutChildren();
}

void Control::layoutChildren() {
    Rect area{0, 0, width(), height()};
    for (Align pass : {Align::Top, Align::Bottom, Align::Client}) {
        for (Control* c : children_) {
            if (c->align_ != pass || !c->visible_) continue;
            const int h = c->height();
            switch (pass) {
                case Align::Top:
                    c->setBounds({area.left, area.top, area.right, area.top + h});
                    area.top += h;
                    break;
                case Align::Bottom:
                    c->setBounds({area.left, area.bottom - h, area.right, area.bottom});
                    area.bottom -= h;
                    break;
                default:
                    c->setBounds(area);
                    break;
            }
        }
    }
}

Rect Control::rectInForm() const {
    Rect r = bounds_;
    if (kind_ == ControlKind::Form) return {0, 0, width(), height()};
    for (const Control* p = parent_; p && p->kind_ != ControlKind::Form; p = p->parent_) {
        int dx = p->bounds_.left, dy = p->bounds_.top;
        if (p->kind_ == ControlKind::ScrollBox) {
            dx -= static_cast<const ScrollBox*>(p)->scrollX();
            dy -= static_cast<const ScrollBox*>(p)->scrollY();
        }
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    return r;
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Change::Visible);
    if (parent_ && align_ != Align::None) parent_->realign();
}

bool Control::showing() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void Control::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    changed(Change::Enabled);
}

bool Control::usable() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->enabled_) return false;
    }
    return true;
}

void Control::setCaption(std::string text) {
    if (text == caption_) return;
    caption_ = std::move(text);
    changed(Change::Caption);
}

void Control::setHint(std::string text) {
    if (text == hint_) return;
    hint_ = std::move(text);
    changed(Change::Hint);
}

void Control::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    changed(Change::Look);
}

void Control::setFont(const Font& f) {
    if (f == font_) return;
    font_ = f;
    changed(Change::Look);
}

void Control::setTabStop(bool t) {
    if (t == tabStop_) return;
    tabStop_ = t;
    changed(Change::Style);
}

void Control::fire(const std::function<void()>& handler) {
    if (!handler) return;
    // A copy: the handler may replace itself or free its control while it runs.
    const std::function<void()> h = handler;
    app().handle(h);
}

void Control::userClick() {
    if (!showing() || !usable()) return;
    fire(onClick);
}

void Control::userMouseDown(MouseButton b, Point p) {
    if (!showing() || !usable()) return;
    Form* f = form();
    if (f && b == MouseButton::Left) f->pressedControl = this;
    if (onMouseDown) fire([this, b, p] { onMouseDown(b, p); });
}

void Control::userMouseMove(Point p) {
    if (!showing() || !usable()) return;
    if (onMouseMove) fire([this, p] { onMouseMove(p); });
}

void Control::userMouseUp(MouseButton b, Point p) {
    if (!showing() || !usable()) return;
    Form* f = form();
    const bool click = f && b == MouseButton::Left && f->pressedControl == this &&
                       contains(Rect{0, 0, width(), height()}, p);
    if (f && b == MouseButton::Left) f->pressedControl = nullptr;
    if (click) userClick();
    if (onMouseUp) fire([this, b, p] { onMouseUp(b, p); });
}

Control* Control::hitTest(Point p) {
    if (!contains(Rect{0, 0, width(), height()}, p)) return nullptr;
    const auto* box = kind_ == ControlKind::ScrollBox ? static_cast<ScrollBox*>(this) : nullptr;
    const Point scroll{box ? box->scrollX() : 0, box ? box->scrollY() : 0};
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Control* c = *it;
        if (!c->visible_) continue;
        if (Control* hit = c->hitTest({p.x + scroll.x - c->left(), p.y + scroll.y - c->top()})) {
            return hit;
        }
    }
    return this;
}

// --- windowless controls ---

Panel::Panel(Control* parent, std::string name)
    : Control(parent, ControlKind::Panel, std::move(name)) {}

void Panel::paint(Painter& p) const {
    const Rect r{0, 0, width(), height()};
    p.fillRect(r, color());
    if (bevel != Bevel3D::None) {
        const Color tl = bevel == Bevel3D::Raised ? colors::kWhite : colors::kGray;
        const Color br = bevel == Bevel3D::Raised ? colors::kGray : colors::kWhite;
        p.line({0, r.bottom - 1}, {0, 0}, tl);
        p.line({0, 0}, {r.right, 0}, tl);
        p.line({r.right - 1, 0}, {r.right - 1, r.bottom}, br);
        p.line({0, r.bottom - 1}, {r.right, r.bottom - 1}, br);
    }
    if (!caption().empty()) p.text(r, caption(), font(), captionAlign, false);
}

Label::Label(Control* parent, std::string name)
    : Control(parent, ControlKind::Label, std::move(name)) {}

void Label::paint(Painter& p) const {
    const Rect r{0, 0, width(), height()};
    if (!transparent) p.fillRect(r, color());
    p.text(r, caption(), font(), alignment, wordWrap);
}

Image::Image(Control* parent, std::string name)
    : Control(parent, ControlKind::Image, std::move(name)) {}

void Image::setPicture(Bitmap b) {
    picture_ = std::move(b);
    changed(Change::Look);
}

void Image::repaint(const Rect& r) {
    Form* f = form();
    if (f && f->peer()) f->peer()->invalidate(*this, r);
}

void Image::paint(Painter& p) const {
    if (picture_.empty()) return;
    Rect into{0, 0, picture_.width(), picture_.height()};
    if (stretch) {
        into = {0, 0, width(), height()};
    } else if (center) {
        const int x = (width() - picture_.width()) / 2, y = (height() - picture_.height()) / 2;
        into = {x, y, x + picture_.width(), y + picture_.height()};
    }
    const Color key = picture_.colorAt(0, picture_.height() - 1);
    p.bitmap(picture_, into, transparent ? &key : nullptr);
}

Bevel::Bevel(Control* parent, std::string name)
    : Control(parent, ControlKind::Bevel, std::move(name)) {}

void Bevel::paint(Painter& p) const {
    const Color shadow = colors::kGray, light = colors::kWhite;
    if (shape == Shape::TopLine) {
        p.line({0, 0}, {width(), 0}, shadow);
        p.line({0, 1}, {width(), 1}, light);
    } else {
        p.frameRect({0, 0, width(), height()}, shadow, 1);
    }
}

// --- native controls ---

Button::Button(Control* parent, std::string name)
    : Control(parent, ControlKind::Button, std::move(name)) {
    setTabStop(true);
}

void Button::setHot(bool h) {
    if (h == hot_) return;
    hot_ = h;
    changed(Change::Look);
}

void Button::setPressed(bool p) {
    if (p == pressed_) return;
    pressed_ = p;
    changed(Change::Look);
}

void Button::setGlyph(Bitmap b) {
    if (b == glyph) return;
    glyph = std::move(b);
    changed(Change::Look);
}

void Button::userClick() {
    if (!showing() || !usable()) return;
    Form* f = form();
    if (f && modalResult != kModalNone) f->setModalResult(modalResult);
    fire(onClick);
}

void Button::paint(Painter& p) const {
    const ButtonColors& c = pressed_ ? down : hot_ ? over : normal;
    const Rect r{0, 0, width(), height()};
    if (look == Look::Gradient) {
        p.gradient(r, c.face, c.grad);
    } else {
        p.fillRect(r, c.face);
    }
    p.line({1, 1}, {r.right - 1, 1}, c.light);
    p.line({1, r.bottom - 2}, {r.right - 1, r.bottom - 2}, c.dark);
    p.frameRect(r, c.border, 1);
    Rect text = r;
    if (!glyph.empty()) {
        const int gx = caption().empty() ? (r.width() - glyph.width()) / 2 : 6;
        const int gy = (r.height() - glyph.height()) / 2;
        const Color key = colors::kFuchsia;
        p.bitmap(glyph, {gx, gy, gx + glyph.width(), gy + glyph.height()}, &key);
        text.left = gx + glyph.width();
    }
    if (!caption().empty()) p.text(text, caption(), font(), TextAlign::Center, false);
}

CheckBox::CheckBox(Control* parent, std::string name)
    : Control(parent, ControlKind::CheckBox, std::move(name)) {
    setTabStop(true);
}

void CheckBox::setChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    changed(Change::Value);
}

void CheckBox::userClick() {
    if (!showing() || !usable()) return;
    checked_ = !checked_;
    changed(Change::Value);
    fire(onClick);
}

RadioButton::RadioButton(Control* parent, std::string name, int group)
    : Control(parent, ControlKind::RadioButton, std::move(name)), group_(group) {
    placeTabStop(groupMembers());
}

RadioButton::~RadioButton() {
    // The group's tab stop stays with a button that remains.
    std::vector<RadioButton*> rest = groupMembers();
    rest.erase(std::remove(rest.begin(), rest.end(), this), rest.end());
    placeTabStop(rest);
}

std::vector<RadioButton*> RadioButton::groupMembers() const {
    std::vector<RadioButton*> members;
    if (!parent()) return {const_cast<RadioButton*>(this)};
    for (Control* c : parent()->children()) {
        if (c->kind() != ControlKind::RadioButton) continue;
        auto* b = static_cast<RadioButton*>(c);
        if (b->group_ == group_) members.push_back(b);
    }
    return members;
}

RadioButton* RadioButton::neighbour(bool forward) const {
    const std::vector<RadioButton*> members = groupMembers();
    const auto self = std::find(members.begin(), members.end(), this);
    if (self == members.end()) return nullptr;
    const size_t n = members.size();
    const size_t at = static_cast<size_t>(self - members.begin());
    for (size_t step = 1; step < n; ++step) {
        RadioButton* b = members[(forward ? at + step : at + n - step) % n];
        if (b->showing() && b->usable()) return b;
    }
    return nullptr;
}

void RadioButton::setChecked(bool c) {
    if (c) {
        for (RadioButton* b : groupMembers()) {
            if (b != this && b->checked_) {
                b->checked_ = false;
                b->changed(Change::Value);
            }
        }
    }
    if (c != checked_) {
        checked_ = c;
        changed(Change::Value);
    }
    placeTabStop(groupMembers());
}

void RadioButton::placeTabStop(const std::vector<RadioButton*>& members) {
    RadioButton* stop = members.empty() ? nullptr : members.front();
    for (RadioButton* b : members) {
        if (b->checked_) stop = b;
    }
    for (RadioButton* b : members) b->setTabStop(b == stop);
}

void RadioButton::userClick() {
    if (!showing() || !usable()) return;
    setChecked(true);
    fire(onClick);
}

HotKeyEdit::HotKeyEdit(Control* parent, std::string name)
    : Control(parent, ControlKind::HotKeyEdit, std::move(name)) {
    setTabStop(true);
}

void HotKeyEdit::setHotKey(uint16_t v) {
    if (v == hotKey_) return;
    hotKey_ = v;
    changed(Change::Value);
}

void HotKeyEdit::userSetHotKey(uint16_t v) {
    if (!showing() || !usable() || v == hotKey_) return;
    hotKey_ = v;
    changed(Change::Value);
    fire(onChange);
}

Memo::Memo(Control* parent, std::string name)
    : Control(parent, ControlKind::Memo, std::move(name)) {
    setTabStop(true);
}

ScrollBox::ScrollBox(Control* parent, std::string name)
    : Control(parent, ControlKind::ScrollBox, std::move(name)) {}

int ScrollBox::contentHeight() const {
    int h = 0;
    for (const Control* c : children()) {
        if (c->visible()) h = std::max(h, c->bounds().bottom);
    }
    return h;
}

int ScrollBox::contentWidth() const {
    int w = 0;
    for (const Control* c : children()) {
        if (c->visible()) w = std::max(w, c->bounds().right);
    }
    return w;
}

void ScrollBox::scrollTo(int y) {
    y = std::max(0, std::min(y, contentHeight() - viewHeight()));
    if (y == scrollY_) return;
    scrollY_ = y;
    changed(Change::Scroll);
    fire(onScroll);
}

void ScrollBox::scrollXTo(int x) {
    x = std::max(0, std::min(x, contentWidth() - viewWidth()));
    if (x == scrollX_) return;
    scrollX_ = x;
    changed(Change::Scroll);
    fire(onScroll);
}

void ScrollBox::userWheel(int delta) {
    if (!showing() || !usable()) return;
    scrollTo(scrollY_ - delta / 120 * wheelStep);
}

void ScrollBox::setScrollBarWidth(int w) {
    if (w == scrollBarWidth_) return;
    scrollBarWidth_ = w;
    realign();
}

int ScrollBox::rowMinimum() const {
    if (!scrollsHorizontally) return 0;
    int widest = 0;
    for (const Control* row : children()) {
        if (!row->visible() || row->align() != Align::Top) continue;
        int left = row->width(), right = 0;
        bool any = false;
        for (const Control* c : row->children()) {
            if (!c->visible() || c->align() != Align::None) continue;  // aligned ones follow the row
            left = std::min(left, c->left());
            right = std::max(right, c->bounds().right);
            any = true;
        }
        if (any) widest = std::max(widest, right + std::max(0, left));
    }
    return widest;
}

void ScrollBox::layoutChildren() {
    // Top-aligned children stack below each other and may run past the bottom: that is what
    // scrolls. Other alignments are not used inside a scroll box.
    int stacked = 0, placedBottom = 0, placedRight = 0;
    for (const Control* c : children()) {
        if (!c->visible()) continue;
        if (c->align() == Align::Top) {
            stacked += c->height();
        } else {
            placedBottom = std::max(placedBottom, c->bounds().bottom);
            placedRight = std::max(placedRight, c->bounds().right);
        }
    }
    const int tall = std::max(stacked, placedBottom);
    const int wide = std::max(rowMinimum(), placedRight);
    // Each bar takes room from the other direction: settled in two rounds.
    bool vertical = false, horizontal = false;
    for (int round = 0; round < 2; ++round) {
        vertical = tall > height() - (horizontal ? scrollBarWidth_ : 0);
        horizontal = scrollsHorizontally && wide > width() - (vertical ? scrollBarWidth_ : 0);
    }
    verticalBar_ = vertical;
    horizontalBar_ = horizontal;
    const int rowWidth = std::max(viewWidth(), scrollsHorizontally ? rowMinimum() : 0);
    int y = 0;
    for (Control* c : children()) {
        if (c->align() != Align::Top || !c->visible()) continue;
        c->setBounds({0, y, rowWidth, y + c->height()});
        y += c->height();
    }
    scrollTo(scrollY_);
    scrollXTo(scrollX_);
    changed(Change::Scroll);
}

}  // namespace veltrum::ui
