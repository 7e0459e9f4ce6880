// A top-level window and its controls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/control.h"

namespace veltrum::ui {

class Application;
class FormPeer;

enum class BorderStyle { None, Dialog, Sizeable };
enum class FormPosition { Designed, ScreenCenter };

// A form's bounds are its window's top-left corner on the screen and its client area's size.
class Form : public Control {
public:
    explicit Form(std::string name);
    ~Form() override;

    // Style: set in the form's constructor; later changes reach the window too.
    BorderStyle borderStyle = BorderStyle::Dialog;
    bool topMost = false;
    bool toolWindow = false;  // no taskbar button, no task-switcher entry
    bool scaled = true;       // false: one unit is one screen pixel, whatever the DPI
    bool keyPreview = false;  // the form's key events run before the focused control's
    // False for a window the program shows on its own (the padlock): it shows and comes to the
    // front without taking the keyboard focus from the program the user works in.
    bool activateOnShow = true;
    std::optional<Color> transparentColor;  // pixels of this colour are see-through
    std::optional<uint8_t> alpha;           // whole-window opacity
    // Every click passes to the window below, and the window never becomes the active one (an
    // indicator drawn over other programs).
    bool clickThrough = false;
    FormPosition position = FormPosition::Designed;
    void applyStyle() { changed(Change::Style); }

    void setClientSize(Size s) { setBounds(Rect{left(), top(), left() + s.width, top() + s.height}); }
    // The window's whole size: the client area with the caption and borders of its style.
    Size outerSize() const;

    void show();
    void hide();
    // Runs a nested message loop until the modal result is set or the form hides; returns the
    // result (2 when the form was closed by its close box).
    int showModal();
    bool isModal() const { return modal_; }
    int modalResult() const { return modalResult_; }
    // Ends a modal showing with r (no effect on r == 0).
    void setModalResult(int r);
    // The close query runs; when allowed, onClose runs and the form hides. Closing the main form
    // ends the application.
    void close();
    void bringToFront();

    Control* focusedControl() const { return focused_; }
    void setFocus(Control& c);
    Button* defaultButton() const;
    Button* cancelButton() const;

    // Runs the form's creation handler once, after the program has wired the form to what it
    // uses (the constructor only builds the controls). An exception goes to the error box.
    void create();

    std::function<void()> onCreate;
    std::function<void()> onShow;
    std::function<void()> onHide;
    std::function<void()> onActivate;
    std::function<void(bool& canClose)> onCloseQuery;
    std::function<void()> onClose;
    std::function<void(char32_t& key)> onKeyPress;  // with key preview, or when no control takes it
    std::function<void(int& vk)> onKeyDown;
    std::function<void(int delta)> onMouseWheel;

    // User input from a backend or a test.
    void userClose();          // the close box or Alt+F4
    void userActivate();       // the window became the active one
    // Enter presses the default button, Esc the cancel button; an arrow on a focused radio
    // button moves the check and the focus through its group.
    void userKeyDown(int vk);
    void userKeyPress(char32_t ch);
    void userMouseWheel(int delta);

    FormPeer* peer() const { return peer_.get(); }
    // The system's handle of the window (0 without one), for other programs to find it.
    WindowHandle windowHandle() const;
    // Pressed control for click synthesis of windowless controls.
    Control* pressedControl = nullptr;

private:
    friend class Control;
    void controlChanged(Control& c, Change what);
    void controlAdded(Control& c);
    void controlRemoved(Control& c);

    Application& app_;
    std::unique_ptr<FormPeer> peer_;
    Control* focused_ = nullptr;
    bool modal_ = false;
    bool placed_ = false;  // centred once, then left where it was
    bool created_ = false;
    int modalResult_ = kModalNone;
};

}  // namespace veltrum::ui
