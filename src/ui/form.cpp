/*
 * Runs a window's life: creation, showing, modal loops, closing, and the routing of keys to
 * buttons and handlers. The form keeps the state and the rules, while its peer does the window
 * work; calls to the peer are guarded, so they do nothing while there is none. User input enters
 * through the user... methods, which run the form's handlers or pass the action to a control. A
 * modal close only records a result, and the loop in showModal then does the closing.
 */
#include "ui/form.h"

#include "ui/application.h"
#include "ui/backend.h"

namespace veltrum::ui {

namespace {

// Searches depth first, each control before its own children and siblings in order; the root
// itself is not tested. The first match wins, so of two default buttons the earlier one in this
// order is used.
template <class Pred>
Control* findDescendant(Control& root, Pred pred) {
    for (Control* c : root.children()) {
        if (pred(*c)) return c;
        if (Control* hit = findDescendant(*c, pred)) return hit;
    }
    return nullptr;
}

}  // namespace

Form::Form(std::string name)
    : Control(nullptr, ControlKind::Form, std::move(name)), app_(app()) {
    setVisible(false);
    peer_ = app_.backend().createFormPeer(*this);
    app_.formCreated(*this);
}

Form::~Form() {
    // The peer is dropped here rather than with the members, so that it goes while the form's
    // other fields, some declared after it, still exist.
    app_.formDestroyed(*this);
    peer_.reset();
}

void Form::controlChanged(Control& c, Change what) {
    if (peer_) peer_->changed(c, what);
}

void Form::controlAdded(Control& c) {
    if (peer_) peer_->controlAdded(c);
}

void Form::controlRemoved(Control& c) {
    // Both are plain pointers that own nothing, so they must be cleared before the control goes
    // away.
    if (focused_ == &c) focused_ = nullptr;
    if (pressedControl == &c) pressedControl = nullptr;
    if (peer_) peer_->controlRemoved(c);
}

void Form::create() {
    if (created_) return;
    // Set before the handler runs, so a call to create() from inside it does nothing.
    created_ = true;
    if (onCreate) app_.handle(onCreate);
}

void Form::show() {
    // A form already on screen is only raised; onShow does not fire again.
    if (visible()) {
        bringToFront();
        return;
    }
    if (position == FormPosition::ScreenCenter && !placed_) {
        // In the units of the form's own size: pixels for a form that is not scaled.
        Backend& backend = app_.backend();
        const Rect work = scaled ? backend.screenWorkArea() : backend.screenWorkAreaPixels();
        // A form 400 wide in a work area from 0 to 1920 gets x = 0 + (1920 - 400) / 2 = 760.
        const int x = work.left + (work.width() - width()) / 2;
        const int y = work.top + (work.height() - height()) / 2;
        setBounds({x, y, x + width(), y + height()});
    }
    placed_ = true;
    setVisible(true);
    bringToFront();
    fire(onShow);
}

void Form::hide() {
    if (!visible()) return;
    setVisible(false);
    fire(onHide);
}

int Form::showModal() {
    // A second call while the form is modal returns at once instead of nesting another loop.
    if (modal_) return kModalNone;
    // Cleared before show(), so a result set by an onShow handler counts and the wait below is
    // over as soon as it starts.
    modalResult_ = kModalNone;
    modal_ = true;
    if (peer_) peer_->setModal(true);
    show();
    for (;;) {
        app_.backend().runUntil(
            [this] { return modalResult_ != kModalNone || !visible() || app_.terminated(); });
        // Without a result, or with the form already hidden, there is nothing left to ask, so the
        // close query and onClose are skipped.
        if (modalResult_ == kModalNone || !visible()) break;
        bool canClose = true;
        if (onCloseQuery) fire([&] { onCloseQuery(canClose); });
        if (canClose) {
            fire(onClose);
            break;
        }
        modalResult_ = kModalNone;  // the close query refused: the form stays
    }
    // The form was hidden or the application ended without a result, so the caller gets a cancel
    // and not kModalNone.
    if (modalResult_ == kModalNone) modalResult_ = kModalCancel;
    modal_ = false;
    if (peer_) peer_->setModal(false);
    hide();
    return modalResult_;
}

void Form::setModalResult(int r) {
    modalResult_ = r;
    if (modal_ && r != kModalNone) app_.backend().wake();
}

void Form::close() {
    // The close query is left to showModal, which runs it for any result; asking here too would
    // ask the user twice.
    if (modal_) {
        setModalResult(kModalCancel);
        return;
    }
    bool canClose = true;
    if (onCloseQuery) fire([&] { onCloseQuery(canClose); });
    if (!canClose) return;
    fire(onClose);
    hide();
    if (app_.mainForm() == this) app_.terminate();
}

Size Form::outerSize() const { return peer_ ? peer_->outerSize(clientSize()) : clientSize(); }

WindowHandle Form::windowHandle() const { return peer_ ? peer_->windowHandle() : 0; }

void Form::bringToFront() {
    if (peer_) peer_->bringToFront();
}

void Form::setFocus(Control& c) {
    focused_ = &c;
    if (peer_) peer_->setFocus(c);
}

Button* Form::defaultButton() const {
    return static_cast<Button*>(findDescendant(const_cast<Form&>(*this), [](Control& c) {
        // The kind is tested first because the cast to Button is valid only for a button.
        return c.kind() == ControlKind::Button && static_cast<Button&>(c).isDefault;
    }));
}

Button* Form::cancelButton() const {
    return static_cast<Button*>(findDescendant(const_cast<Form&>(*this), [](Control& c) {
        return c.kind() == ControlKind::Button && static_cast<Button&>(c).isCancel;
    }));
}

void Form::userClose() { close(); }

void Form::userActivate() { fire(onActivate); }

void Form::userKeyDown(int vk) {
    if (onKeyDown) {
        // The handler gets vk by reference: setting it to 0 swallows the key, and another value is
        // handled below in its place.
        fire([&] { onKeyDown(vk); });
        if (vk == 0) return;
    }
    if (vk == keys::kReturn) {
        // A focused button takes Enter ahead of the default button.
        Control* target = focused_ && focused_->kind() == ControlKind::Button ? focused_
                                                                              : defaultButton();
        if (target) target->userClick();
    } else if (vk == keys::kEscape) {
        if (Button* b = cancelButton()) b->userClick();
    } else if (focused_ && focused_->kind() == ControlKind::RadioButton &&
               (vk == keys::kLeft || vk == keys::kUp || vk == keys::kRight || vk == keys::kDown)) {
        // An arrow moves the check to the group's next (or previous) button, and the focus with
        // it, as a click there would.
        const bool forward = vk == keys::kRight || vk == keys::kDown;
        if (RadioButton* next = static_cast<RadioButton*>(focused_)->neighbour(forward)) {
            next->userClick();
            setFocus(*next);
        }
    }
}

void Form::userKeyPress(char32_t ch) {
    if (onKeyPress) fire([&] { onKeyPress(ch); });
}

void Form::userMouseWheel(int delta) {
    if (onMouseWheel) fire([&] { onMouseWheel(delta); });
}

}  // namespace veltrum::ui
