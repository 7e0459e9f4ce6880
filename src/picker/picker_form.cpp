#include "picker/picker_form.h"
#include "shared/texts.h"

#include <algorithm>

#include "shared/picker_glyphs.h"
#include "picker/picker_snapshot.h"
#include "shared/row_icon.h"
#include "util/reentry.h"
#include "shared/look.h"
#include "ui/application.h"

namespace veltrum {

namespace {

constexpr ui::Color kFormColor = 15987699;
constexpr ui::Color kPathColor = 7891045;
constexpr ui::Color kStateColor = 11691842;
constexpr int kRowHeight = 70;
constexpr char32_t kEscapeChar = 27;

ui::ButtonColors same(ui::Color c, ui::Color border) { return {c, c, c, c, border}; }

void processMessages() { ui::app().processMessages(); }

}  // namespace

void TFselectWindow::showTexts() {
    setCaption(tr(Text::ProductName));
    Panel1.setCaption(tr(Text::PickerHeader));
    XiButton1.setCaption(tr(Text::Close));
}

TFselectWindow::TFselectWindow(PickerServices services) : ui::Form("FselectWindow"), s_(services) {
    borderStyle = ui::BorderStyle::Dialog;
    topMost = true;
    keyPreview = true;
    position = ui::FormPosition::ScreenCenter;
    setColor(kFormColor);
    // Tahoma, as the other windows: its font links carry the Chinese captions.
    setFont({"Tahoma", 11, false, ui::colors::kWhite});
    setClientSize({745, 487});
    applyStyle();

    darkHeader(Panel1, 33, tr(Text::PickerHeader), palette::kDarkGrey, 11);

    Panel2.setBounds(0, 447, 745, 40);
    Panel2.setAlign(ui::Align::Bottom);
    Panel2.setColor(palette::kDarkGrey);
    // The footer with its close button shows once a list is built, the first one included: shown
    // before, it would offer a list still being filled.
    Panel2.setVisible(false);
    XiButton1.setBounds(656, 7, 75, 25);
    XiButton1.modalResult = ui::kModalOk;
    XiButton1.setTabStop(false);
    XiButton1.normal = same(ui::colors::kGray, ui::colors::kBlack);
    XiButton1.over = same(4934475, ui::colors::kBlack);
    XiButton1.down = same(10526880, ui::colors::kBlack);

    Panel4.setBounds(0, 33, 1, 414);
    Panel4.setColor(ui::colors::kSilver);
    Panel7.setBounds(744, 33, 1, 414);
    Panel7.setColor(ui::colors::kSilver);
    Panel3.setBounds(1, 33, 743, 414);
    Panel3.setColor(ui::colors::kWhite);

    Image2.setBounds(0, 0, 28, 20);
    Image2.setPicture(folderGlyph());
    Image2.setVisible(false);
    Image3.setBounds(0, 0, 20, 20);
    Image3.setPicture(locateGlyph());
    Image3.setVisible(false);

    showTexts();
    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    // The list is built as the picker opens, before its modal loop runs.
    onShow = [this] {
        if (ListPending) buildList();
    };
    onKeyPress = [this](char32_t& key) { FormKeyPress(key); };
    // Where the system keeps Esc as a key and makes no character of it.
    onKeyDown = [this](int& vk) {
        if (vk == ui::keys::kEscape) FormKeyPress(kEscapeChar);
    };
    onMouseWheel = [this](int delta) { FormMouseWheel(delta); };
    locateTimer_.onTimer = [this] { endLocate(); };
    iconTimer_.onTimer = [this] { fillIconsStep(); };
    // Closed before every icon is read: nothing goes on reading them.
    onHide = [this] { iconTimer_.setEnabled(false); };
}

TFselectWindow::~TFselectWindow() { clearList(); }

void TFselectWindow::FormCreate() { ListPending = true; }

std::optional<WindowHandle> TFselectWindow::selectWindow() {
    // Every opening lists the windows open now: an application started since the last opening
    // must be offered, and one closed since must not.
    ListPending = true;
    showModal();
    if (WindowChosen != 1) return std::nullopt;
    return ChosenWindow;
}

void TFselectWindow::FormActivate() {
    if (ListPending) buildList();
}

void TFselectWindow::clearList() {
    iconTimer_.setEnabled(false);
    if (box_) box_->onScroll = nullptr;
    // The last row first, the rows before the box that holds them.
    while (!rows_.empty()) rows_.pop_back();
    box_.reset();
    table_.reset();
}

void TFselectWindow::buildList() {
    // The build lets pending messages run; the picker's own activation among them must not
    // start the build again and tear down the rows being built.
    const ReentryGuard once(building_);
    if (!once.entered()) return;
    bringToFront();
    WindowChosen = 0;
    // Centred on the first monitor, without its own left and top.
    if (const auto m = s_.screens.monitorBounds(0)) {
        setBounds(m->width() / 2 - width() / 2, m->height() / 2 - height() / 2, width(), height());
    }
    ChosenWindow = 0;
    clearList();
    Panel2.setVisible(false);

    box_ = std::make_unique<ui::ScrollBox>(&Panel3, "ScrollBox1");
    box_->setColor(ui::colors::kWhite);
    box_->wheelStep = kPickerWheelStep;
    box_->onScroll = [this] { fillIconsInView(); };
    box_->setAlign(ui::Align::Client);
    table_ = std::make_unique<WindowTable>(collectWindows(s_.list, s_.windows));
    RowCount = 0;
    // No visible window at all: the next activation tries again.
    if (table_->EnumCount == 0) return;

    // Hidden while it fills, so that no row is clicked before the build ends. A row in view
    // gets its icon as it is made; a row below the fold takes its place (its window has an icon
    // in nearly every case) and gets its icon once the picker shows.
    box_->setVisible(false);
    for (int i = 0; i < table_->listed(); ++i) {
        xadd(i);
        CheckRow(i);
        if (Row* r = row(i); r && r->iconPending && inView(*r)) fillIcon(*r);
        if ((i + 1) % kRowsBetweenMessages == 0) processMessages();
    }
    box_->setVisible(true);
    Panel2.setVisible(true);
    ListPending = false;
    // A close asked for during the build is dropped: the picker is open when the build ends.
    setModalResult(ui::kModalNone);
    const bool pending = std::any_of(rows_.begin(), rows_.end(),
                                     [](const auto& r) { return r->iconPending; });
    iconTimer_.setEnabled(pending);
}

bool TFselectWindow::inView(const Row& r) const {
    if (!box_ || !r.panel->visible()) return false;
    const Rect b = r.panel->bounds();
    return b.top < box_->scrollY() + box_->viewHeight() && b.bottom > box_->scrollY();
}

void TFselectWindow::fillIcon(Row& r) {
    if (!r.iconPending) return;
    r.iconPending = false;
    RowPicture picture = rowIcon(r.window, s_.icons, s_.list, s_.windows);
    r.icon->setPicture(std::move(picture.picture));
    if (picture.hasIcon) return;
    // A window without any icon never gets a visible row. One above the view takes the rows in
    // view up with it unless the list scrolls by as much.
    const int y = box_->scrollY();
    const bool above = r.panel->bounds().bottom <= y;
    r.panel->setVisible(false);
    if (above) box_->scrollTo(y - kRowHeight);
}

void TFselectWindow::fillIconsInView() {
    if (building_ || !box_) return;
    const ReentryGuard once(filling_);
    if (!once.entered()) return;
    // A row hidden for want of an icon brings the next one into view: look again.
    for (bool again = true; again;) {
        again = false;
        for (auto& r : rows_) {
            if (r->iconPending && inView(*r)) {
                fillIcon(*r);
                again = true;
            }
        }
    }
}

void TFselectWindow::fillIconsStep() {
    if (building_ || !box_) return;
    {
        const ReentryGuard once(filling_);
        if (!once.entered()) return;
        int filled = 0;
        for (auto& r : rows_) {
            if (filled == kIconsPerStep) break;
            if (!r->iconPending) continue;
            fillIcon(*r);
            ++filled;
        }
    }
    fillIconsInView();
    const bool pending = std::any_of(rows_.begin(), rows_.end(),
                                     [](const auto& r) { return r->iconPending; });
    if (!pending) iconTimer_.setEnabled(false);
}

TFselectWindow::Row* TFselectWindow::row(int index) {
    for (auto& r : rows_) {
        if (r->index == index) return r.get();
    }
    return nullptr;
}

void TFselectWindow::xadd(int slotIndex) {
    const int r = RowCount;
    RowCount = r + 1;
    const WindowSlot& slot = table_->slots[slotIndex];
    const auto handle = parseHandleText(slot.handleText);
    // An empty slot (its window closed or hid during the build) gets no row.
    if (!handle) return;

    auto row = std::make_unique<Row>();
    row->index = r;
    const std::string n = std::to_string(r);
    row->panel = std::make_unique<ui::Panel>(box_.get(), "panel106" + n);
    row->panel->setVisible(false);
    row->panel->setBounds(0, 0, box_->width(), kRowHeight);
    row->panel->setAlign(ui::Align::Top);
    row->panel->setColor(ui::colors::kWhite);

    row->separator = std::make_unique<ui::Panel>(row->panel.get(), "crta106" + n);
    row->separator->setBounds(0, kRowHeight - 1, box_->width(), 1);
    row->separator->setAlign(ui::Align::Bottom);
    row->separator->setColor(ui::colors::kSilver);

    row->body = std::make_unique<ui::Panel>(row->panel.get(), "panelImage106" + n);
    row->body->setAlign(ui::Align::Client);
    row->body->setColor(ui::colors::kWhite);
    row->body->setCursor(ui::Cursor::Hand);
    row->body->onClick = [this, r] { chooseRow(r); };

    row->icon = std::make_unique<ui::Image>(row->body.get(), "image106" + n);
    row->icon->setBounds(0, 0, 42, kRowHeight - 1);
    row->icon->center = true;
    row->icon->setCursor(ui::Cursor::Hand);
    row->icon->onClick = [this, r] { chooseRow(r); };
    // Its icon is read once the row is accepted: at once in view, after the showing below it.
    row->iconPending = true;

    const ui::Font base = font();
    row->folder = std::make_unique<ui::Button>(row->body.get(), "iscioknol110" + n);
    row->folder->setBounds(680, 12, 30, 24);
    row->folder->setTabStop(false);
    row->folder->glyph = Image2.picture();
    row->folder->normal = same(ui::colors::kWhite, ui::colors::kWhite);
    row->folder->focusRect = ui::colors::kWhite;
    row->folder->over = same(2801407, 2801407);
    row->folder->down = same(7984127, 7984127);
    row->folder->onClick = [this, r] { MinimizeOknoClick(r); };

    std::string upper = slot.title;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    row->title = std::make_unique<ui::Label>(row->body.get(), "label110" + n);
    row->title->setBounds(60, 13, 600, 13);
    row->title->transparent = false;
    row->title->setColor(ui::colors::kWhite);
    row->title->setFont({base.family, base.height, true, ui::colors::kBlack});
    row->title->setCaption(upper);
    row->title->setHint(slot.title);
    row->title->setCursor(ui::Cursor::Hand);
    row->title->onClick = [this, r] { chooseRow(r); };

    row->path = std::make_unique<ui::Label>(row->body.get(), "panelPath106" + n);
    row->path->setBounds(60, 30, 600, 14);
    row->path->transparent = false;
    row->path->setColor(ui::colors::kWhite);
    row->path->setFont({base.family, base.height, false, kPathColor});
    row->path->setCaption(windowProcessPath(*handle, s_.list, s_.windows));
    row->path->setCursor(ui::Cursor::Hand);
    row->path->onClick = [this, r] { chooseRow(r); };

    row->state = std::make_unique<ui::Label>(row->body.get(), "labelPOL110" + n);
    row->state->setBounds(60, 48, 600, 14);
    row->state->transparent = false;
    row->state->setColor(ui::colors::kWhite);
    row->state->setFont({base.family, base.height, false, kStateColor});
    row->state->setCaption(windowStateText(*handle, s_.list, s_.windows));
    row->state->setCursor(ui::Cursor::Hand);
    row->state->onClick = [this, r] { chooseRow(r); };

    row->locate = std::make_unique<ui::Button>(row->body.get(), "ZapriOknol110" + n);
    row->locate->setBounds(width() - 100, 12, 30, 24);
    row->locate->setTabStop(false);
    row->locate->glyph = Image3.picture();
    row->locate->normal = same(ui::colors::kWhite, ui::colors::kWhite);
    row->locate->focusRect = ui::colors::kWhite;
    row->locate->over = same(5923583, 5923583);
    row->locate->down = same(8423167, 8423167);
    row->locate->onClick = [this, r] { locateRow(r); };

    rows_.push_back(std::move(row));
}

void TFselectWindow::CheckRow(int slotIndex) {
    Row* r = row(slotIndex);
    if (!r) return;
    const WindowSlot& slot = table_->slots[slotIndex];
    const WindowHandle handle = parseHandleText(slot.handleText).value_or(0);
    Size probe;
    if (slot.title != "Program Manager" && handle != 0) {
        probe = probeWindow(handle, s_.list, s_.windows);
    }
    const bool own = s_.list.windowProcessId(handle) == s_.list.ownProcessId();
    if (!AcceptWindow(slot.title, slot.className, probe, own)) {
        const auto it = std::find_if(rows_.begin(), rows_.end(),
                                     [&](const auto& p) { return p.get() == r; });
        rows_.erase(it);
        return;
    }
    r->window = handle;
    r->panel->setVisible(true);
}

void TFselectWindow::chooseRow(int index) {
    const Row* r = row(index);
    if (!r || r->window == 0) return;  // not accepted yet
    ChosenWindow = r->window;
    WindowChosen = 1;
    close();
}

void TFselectWindow::locateRow(int index) {
    if (!overlay_ || !table_ || index < 0 || index >= kWindowSlots) return;
    overlay_->imagegrab.setPicture(grabScreenForPicker(s_.capture, s_.screens));
    const auto handle = parseHandleText(table_->slots[index].handleText);
    if (!handle || !s_.windows.isWindowVisible(*handle)) return;
    if (!overlay_->OverlayIdle || overlay_->visible()) return;
    overlay_->OverlayIdle = false;
    processMessages();
    Rect r = s_.windows.windowRect(*handle).value_or(Rect{});
    // A maximised window's frame lies outside the screen: outline it from (1, 1).
    if (r.left <= 1 && r.top <= 1) {
        r.left = 1;
        r.top = 1;
    }
    overlay_->FrameRect = r;
    processMessages();
    overlay_->show();
    // The outline is drawn into the picture whether or not the system activates the overlay.
    overlay_->FormActivate();
    processMessages();
    processMessages();
    // The frame stays for a second; the picker keeps taking input meanwhile.
    locateTimer_.setEnabled(true);
}

void TFselectWindow::endLocate() {
    locateTimer_.setEnabled(false);
    if (overlay_) {
        overlay_->hide();
        processMessages();
        overlay_->OverlayIdle = true;
    }
    processMessages();
}

void TFselectWindow::showExecutableInFolder(int index) {
    if (!table_ || index < 0 || index >= kWindowSlots) return;
    const auto handle = parseHandleText(table_->slots[index].handleText);
    if (!handle) return;
    s_.folders.showInFolder(windowProcessPath(*handle, s_.list, s_.windows));
}

void TFselectWindow::FormKeyPress(char32_t key) {
    if (key == kEscapeChar) close();
}

void TFselectWindow::FormMouseWheel(int delta) {
    if (!box_) return;
    box_->scrollTo(box_->scrollY() - delta / 120 * kPickerWheelStep);
}

}  // namespace veltrum
