// The monitor details window: the system's display devices with their names, whether they are part
// of the desktop, and their current resolution and colour depth. Created hidden at start-up and
// shown, not modal, from the tray menu; every activation appends a complete listing.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// The listing's lines for device indices 0 to monitorCount inclusive (one more than there are
// monitors): per index a blank line, then for a device that can be read its number, its state,
// name and description, its current mode when there is one, and a separator.
std::vector<std::string> displayListing(DisplayDevices& displays, int monitorCount);

// 71 full stops with a blank between each two.
std::string listingSeparator();

class TfDetail : public ui::Form {
public:
    TfDetail(Screens& screens, DisplayDevices& displays);

    ui::Panel Panel3{this, "Panel3"};  // the header
    ui::Panel Panel3Left{&Panel3, "Panel3Left"};
    ui::Panel Panel3Right{&Panel3, "Panel3Right"};
    ui::Panel Panel8{this, "Panel8"};  // the footer
    ui::Button xig1{&Panel8, "xig1"};
    ui::Panel LeftStrip{this, "LeftStrip"};
    ui::Panel TextMargin{this, "TextMargin"};
    ui::Panel RightStrip{this, "RightStrip"};
    ui::Memo Memodisplay{this, "Memodisplay"};

    // The tray menu's command: shows the window, not modal.
    void open() { show(); }
    // Appends a listing of the display devices.
    // The captions in the program's language.
    void showTexts();
    void FormActivate();
    // Hides the window; its listing stays.
    void xig1Click() { close(); }

    // The memo's lines.
    std::vector<std::string> lines() const;

private:
    void append(const std::string& line);

    Screens& screens_;
    DisplayDevices& displays_;
};

}  // namespace veltrum
