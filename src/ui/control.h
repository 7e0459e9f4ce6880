// Controls: plain objects that hold their state and raise events. Setting state from code raises
// no event; a user's action (real, from a backend, or simulated by a test) goes through the
// user* methods, which raise the events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/bitmap.h"
#include "ui/painter.h"
#include "ui/types.h"

namespace veltrum::ui {

class Form;

enum class ControlKind {
    Form,
    // windowless: painted by the nearest windowed ancestor
    Panel,
    Label,
    Image,
    Bevel,
    // native: take focus or keys
    Button,
    CheckBox,
    RadioButton,
    HotKeyEdit,
    Memo,
    ScrollBox,
};

// What changed, so that a backend repaints or updates a native window.
enum class Change { Bounds, Visible, Enabled, Caption, Hint, Look, Value, Scroll, Style };

class Control {
public:
    Control(Control* parent, ControlKind kind, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    // Takes focus or keys: a native child window in the Win32 backend.
    bool isNative() const { return kind_ >= ControlKind::Button; }
    const std::string& name() const { return name_; }
    Control* parent() const { return parent_; }
    Form* form() const;
    const std::vector<Control*>& children() const { return children_; }

    // Place in the parent's client area, in 96-DPI units.
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& r);
    void setBounds(int left, int top, int width, int height) {
        setBounds(Rect{left, top, left + width, top + height});
    }
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    Size clientSize() const { return {width(), height()}; }
    Align align() const { return align_; }
    void setAlign(Align a);
    // Bounds relative to the form's client area (scroll offsets of scroll boxes applied).
    Rect rectInForm() const;

    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Visible together with every ancestor.
    bool showing() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled together with every ancestor.
    bool usable() const;

    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    const std::string& hint() const { return hint_; }
    void setHint(std::string text);
    Color color() const { return color_; }
    void setColor(Color c);
    const Font& font() const { return font_; }
    void setFont(const Font& f);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool t);
    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor c) { cursor_ = c; }
    int tag = 0;

    std::function<void()> onClick;
    std::function<void(MouseButton, Point)> onMouseDown;
    std::function<void(Point)> onMouseMove;
    std::function<void(MouseButton, Point)> onMouseUp;

    // A user's click: ignored while the control is hidden or disabled.
    virtual void userClick();
    // Mouse input at a point of the control's client area. A press and a release of the left
    // button on the same control make a click.
    void userMouseDown(MouseButton b, Point p);
    void userMouseMove(Point p);
    void userMouseUp(MouseButton b, Point p);

    // The deepest showing control at a point of this control's client area (this when no child
    // is there), nullptr when the point is outside.
    Control* hitTest(Point p);

    // The look of a windowless control, and of owner-drawn native ones, in client pixels.
    virtual void paint(Painter&) const {}

protected:
    void changed(Change what);
    // Places the aligned children (once, however many of them change meanwhile).
    void realign();
    // The placing itself; a scroll box lets top-aligned children run past its bottom.
    virtual void layoutChildren();
    // Runs a handler; an exception that escapes it goes to the application's error box.
    static void fire(const std::function<void()>& handler);

private:
    friend class Form;
    void notifyParentLayout();

    ControlKind kind_;
    std::string name_;
    Control* parent_;
    std::vector<Control*> children_;
    Rect bounds_;
    Align align_ = Align::None;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    std::string hint_;
    Color color_ = colors::kBtnFace;
    Font font_;
    bool tabStop_ = false;
    Cursor cursor_ = Cursor::Default;
    bool inRealign_ = false;
};

enum class Bevel3D { None, Raised, Lowered };

class Panel : public Control {
public:
    explicit Panel(Control* parent, std::string name = {});
    TextAlign captionAlign = TextAlign::Center;
    Bevel3D bevel = Bevel3D::None;
    void paint(Painter& p) const override;
};

class Label : public Control {
public:
    explicit Label(Control* parent, std::string name = {});
    TextAlign alignment = TextAlign::Left;
    bool transparent = true;  // no background of its own
    bool wordWrap = false;
    // Sizes the label to its text in the given painter's measure (the backend calls it).
    bool autoSize = false;
    void paint(Painter& p) const override;
};

class Image : public Control {
public:
    explicit Image(Control* parent, std::string name = {});
    const Bitmap& picture() const { return picture_; }
    Bitmap& editPicture() { return picture_; }  // call repaint() after drawing into it
    void setPicture(Bitmap b);
    void repaint() { changed(Change::Look); }
    // Only part of the picture changed (r in picture pixels).
    void repaint(const Rect& r);
    bool center = false;
    bool stretch = false;
    bool transparent = false;  // the colour of the bottom-left pixel is not drawn
    void paint(Painter& p) const override;

private:
    Bitmap picture_;
};

class Bevel : public Control {
public:
    explicit Bevel(Control* parent, std::string name = {});
    enum class Shape { TopLine, Frame } shape = Shape::TopLine;
    void paint(Painter& p) const override;
};

// The colours of one state of a button.
struct ButtonColors {
    Color face = colors::kGray;
    Color grad = colors::kGray;  // the gradient's bottom colour
    Color dark = colors::kGray;
    Color light = colors::kGray;
    Color border = colors::kBlack;
    friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
};

class Button : public Control {
public:
    explicit Button(Control* parent, std::string name = {});

    enum class Look { Flat, Gradient } look = Look::Gradient;
    ButtonColors normal;
    ButtonColors over{0x4B4B4B, 0x4B4B4B, 0x4B4B4B, 0x4B4B4B, colors::kBlack};
    ButtonColors down{0xA0A0A0, 0xA0A0A0, 0xA0A0A0, 0xA0A0A0, colors::kBlack};
    Color focusRect = colors::kWhite;
    Bitmap glyph;  // drawn left of the caption, or centred without one; fuchsia is transparent
    // A new glyph on a button already shown: drawn again.
    void setGlyph(Bitmap b);
    int modalResult = kModalNone;
    bool isDefault = false;  // Enter presses it
    bool isCancel = false;   // Esc presses it

    // The look's state, set by the backend as the mouse moves and presses.
    bool hot() const { return hot_; }
    bool pressed() const { return pressed_; }
    void setHot(bool h);
    void setPressed(bool p);

    void userClick() override;
    void paint(Painter& p) const override;

private:
    bool hot_ = false;
    bool pressed_ = false;
};

class CheckBox : public Control {
public:
    explicit CheckBox(Control* parent, std::string name = {});
    bool checked() const { return checked_; }
    void setChecked(bool c);
    // A user's click toggles the box, then raises onClick.
    void userClick() override;

private:
    bool checked_ = false;
};

// One of a group of choices that exclude each other. The group is the radio buttons of one
// parent with the same group number. A user's click checks the button and clears the others of
// its group, then raises onClick (also on the button already checked). The arrow keys move the
// check through the group (the form's key handling); the group has one tab stop: its checked
// button, or its first while none is checked, so Tab enters and leaves the group in one step.
class RadioButton : public Control {
public:
    explicit RadioButton(Control* parent, std::string name = {}, int group = 0);
    ~RadioButton() override;
    int group() const { return group_; }
    bool checked() const { return checked_; }
    // Checking clears the others of the group; no event is raised.
    void setChecked(bool c);
    // The buttons of the group, this one among them, in their parent's order.
    std::vector<RadioButton*> groupMembers() const;
    // The button an arrow key moves the check to: the next (or previous) one of the group that
    // shows and is enabled, round from the last to the first; nullptr when there is none other.
    RadioButton* neighbour(bool forward) const;
    void userClick() override;

private:
    // The group's one tab stop goes to its checked button, else to its first.
    static void placeTabStop(const std::vector<RadioButton*>& members);

    int group_;
    bool checked_ = false;
};

// Edits a shortcut: virtual-key code in the low 8 bits, Shift 0x2000, Ctrl 0x4000, Alt 0x8000.
class HotKeyEdit : public Control {
public:
    explicit HotKeyEdit(Control* parent, std::string name = {});
    uint16_t hotKey() const { return hotKey_; }
    void setHotKey(uint16_t v);
    std::function<void()> onChange;
    void userSetHotKey(uint16_t v);

private:
    uint16_t hotKey_ = 0;
};

// Multi-line read-only text; the caption is the text, lines separated by "\r\n".
class Memo : public Control {
public:
    explicit Memo(Control* parent, std::string name = {});
    bool readOnly = true;
    bool verticalScrollBar = true;
    bool border = true;  // the sunken edge
};

// A container whose children scroll vertically and, when asked, horizontally.
class ScrollBox : public Control {
public:
    explicit ScrollBox(Control* parent, std::string name = {});
    int scrollY() const { return scrollY_; }
    int scrollX() const { return scrollX_; }
    void scrollTo(int y);  // clamped to 0..contentHeight()-viewHeight()
    void scrollXTo(int x);  // clamped to 0..contentWidth()-viewWidth()
    int contentHeight() const;
    int contentWidth() const;
    // The part of the box the content shows in: less the scroll bars that show.
    int viewWidth() const { return width() - (verticalBar_ ? scrollBarWidth_ : 0); }
    int viewHeight() const { return height() - (horizontalBar_ ? scrollBarWidth_ : 0); }
    bool verticalBar() const { return verticalBar_; }
    bool horizontalBar() const { return horizontalBar_; }
    int wheelStep = 40;
    // The content moved in the box (raised after scrollY() or scrollX() changed, before anything
    // is painted at the new place).
    std::function<void()> onScroll;
    // Top-aligned rows never get narrower than their controls need (as much room right of the
    // rightmost one as left of the leftmost): a narrower box scrolls them sideways.
    bool scrollsHorizontally = false;
    // A wheel notch away from the user (positive) scrolls up.
    void userWheel(int delta);
    // The thickness of the scroll bars a backend shows while the content is taller (at the
    // right) or wider (at the bottom) than the box, 0 when it shows none: top-aligned children
    // are laid out beside them.
    int scrollBarWidth() const { return scrollBarWidth_; }
    void setScrollBarWidth(int w);

protected:
    void layoutChildren() override;

private:
    // The narrowest a top-aligned row may be (0 without horizontal scrolling).
    int rowMinimum() const;

    int scrollY_ = 0;
    int scrollX_ = 0;
    int scrollBarWidth_ = 0;
    bool verticalBar_ = false;
    bool horizontalBar_ = false;
};

}  // namespace veltrum::ui
