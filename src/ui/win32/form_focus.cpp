// A form's focus, activation, modality and keyboard interface: Enter and Esc for the default
// and cancel buttons, Tab between the controls, the arrows in a group of radio buttons, the key
// preview.
#include "ui/application.h"
#include "ui/win32/form_window.h"
#include "ui/win32/guard.h"
#include "ui/win32/win32_backend.h"

namespace veltrum::ui::win32 {

void FormWindow::bringToFront() {
    if (!IsWindowVisible(hwnd_)) return;
    if (!form_.activateOnShow) {
        // Raised only: activating it would take the keyboard from the program in front (a game
        // may minimise when it loses the focus).
        SetWindowPos(hwnd_, form_.topMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        return;
    }
    SetForegroundWindow(hwnd_);
    BringWindowToTop(hwnd_);
}

void FormWindow::setFocus(Control& c) {
    // A hidden form takes the focus to its control when it is activated.
    if (focusing_ || !IsWindowVisible(hwnd_)) return;
    HWND target = c.isNative() ? handleOf(c) : hwnd_;
    if (!target || GetFocus() == target) return;
    focusing_ = true;
    SetFocus(target);
    focusing_ = false;
}

void FormWindow::focusChanged(Control& c) {
    if (focusing_ || form_.focusedControl() == &c) return;
    focusing_ = true;
    form_.setFocus(c);
    focusing_ = false;
}

void FormWindow::activated(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
        return;
    }
    HWND target = nullptr;
    if (Control* c = form_.focusedControl(); c && c->isNative()) target = natives_.handle(*c);
    if (!target && lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_)) {
        target = lastFocus_;
    }
    if (target && IsWindowVisible(target) && IsWindowEnabled(target)) {
        SetFocus(target);
    } else {
        SetFocus(hwnd_);
    }
}

void FormWindow::setModal(bool modal) {
    if (modal) {
        for (Form* f : app().forms()) {
            if (f == &form_) continue;
            HWND h = existingWindowOf(*f);  // a form never shown has nothing to disable
            if (h && IsWindowVisible(h) && IsWindowEnabled(h)) {
                EnableWindow(h, FALSE);
                disabledByModal_.push_back(h);
            }
        }
        return;
    }
    for (HWND h : disabledByModal_) {
        if (IsWindow(h)) EnableWindow(h, TRUE);
    }
    disabledByModal_.clear();
}

bool FormWindow::translateKey(MSG& msg) {
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
        // Enter and Esc belong to the form (default and cancel buttons); IsDialogMessage would
        // turn them into IDOK/IDCANCEL commands, and an edit field would beep.
        const int vk = static_cast<int>(msg.wParam);
        guarded([&] { form_.userKeyDown(vk); });
        return true;
    }
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_LEFT || msg.wParam == VK_UP ||
                                      msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN)) {
        // The arrows on a radio button move through its group as the toolkit knows it; the
        // dialog manager's groups follow the windows' order and WS_GROUP instead.
        const Control* c = natives_.control(msg.hwnd);
        if (c && c->kind() == ControlKind::RadioButton) {
            const int vk = static_cast<int>(msg.wParam);
            guarded([&] { form_.userKeyDown(vk); });
            return true;
        }
    }
    if (form_.keyPreview && (msg.message == WM_KEYDOWN || msg.message == WM_CHAR)) {
        Win32Backend& backend = backend_;
        const HWND self = hwnd_;
        guarded([&] {
            if (msg.message == WM_KEYDOWN) {
                form_.userKeyDown(static_cast<int>(msg.wParam));
            } else {
                form_.userKeyPress(static_cast<char32_t>(msg.wParam));
            }
        });
        if (backend.formWindow(self) != this) return true;  // the handler closed the form for good
    }
    // Tab and the arrow keys move the focus between the controls.
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

}  // namespace veltrum::ui::win32
