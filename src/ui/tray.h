// The notification-area icon.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/bitmap.h"
#include "ui/timer.h"
#include "ui/types.h"

namespace veltrum::ui {

class PopupMenu;
class TrayPeer;

class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // The icon: a resource of the executable when iconResource is not 0, else the picture.
    void setIcon(int resourceId);
    void setIcon(Bitmap picture);
    int iconResource() const { return iconResource_; }
    const Bitmap& iconPicture() const { return iconPicture_; }

    const std::string& hint() const { return hint_; }
    void setHint(std::string text);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // While set, clicks on the icon do nothing.
    bool ignoreMouse() const { return ignoreMouse_; }
    void setIgnoreMouse(bool i) { ignoreMouse_ = i; }

    PopupMenu* menu = nullptr;  // opened by the right button
    std::function<void()> onClick;

    // User input from the backend: the left button's click, the right button's release at a
    // screen point.
    void userClick();
    void userContextMenu(Point screen);

    // How often an icon the shell refused is offered again.
    static constexpr int kRetryMs = 1000;

private:
    void update();

    int iconResource_ = 0;
    Bitmap iconPicture_;
    std::string hint_;
    bool visible_ = false;
    bool ignoreMouse_ = false;
    std::unique_ptr<TrayPeer> peer_;
    // Runs only while the shell refuses the icon: at logon the notification area may not be
    // ready, and its "TaskbarCreated" may never come.
    Timer retry_{kRetryMs, false};
};

}  // namespace veltrum::ui
