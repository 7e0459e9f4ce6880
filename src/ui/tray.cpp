#include "ui/tray.h"

#include "ui/application.h"
#include "ui/menu.h"

namespace veltrum::ui {

TrayIcon::TrayIcon() : peer_(app().backend().createTrayPeer(*this)) {
    retry_.onTimer = [this] { update(); };
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::update() {
    if (!peer_) return;
    peer_->update();
    retry_.setEnabled(!peer_->settled());
}

void TrayIcon::setIcon(int resourceId) {
    iconResource_ = resourceId;
    iconPicture_ = {};
    update();
}

void TrayIcon::setIcon(Bitmap picture) {
    iconResource_ = 0;
    iconPicture_ = std::move(picture);
    update();
}

void TrayIcon::setHint(std::string text) {
    if (text == hint_) return;
    hint_ = std::move(text);
    update();
}

void TrayIcon::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    update();
}

void TrayIcon::userClick() {
    if (ignoreMouse_ || !onClick) return;
    const std::function<void()> handler = onClick;
    app().handle(handler);
}

void TrayIcon::userContextMenu(Point screen) {
    if (ignoreMouse_ || !menu) return;
    menu->popup(screen);
}

}  // namespace veltrum::ui
