// The about window: the product's name, the program's version from its own version block, its
// picture, the maker's copyright line and a button to the maker's social-media page. Created
// hidden at start-up; the tray menu shows it modally.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// "6.1.0.0 - Freeware": the parts in plain decimals; a clear text when the executable carries no
// version block.
std::string versionText(const std::optional<FileVersion>& version);

// The program's picture, a closed steel padlock on the about window's grey, 32 x 32.
ui::Bitmap productPicture();
// The social-page button's picture: a white speech bubble, 24 x 24, on fuchsia (transparent).
ui::Bitmap socialPicture();

class Tfabout : public ui::Form {
public:
    // The version is read from the executable at exePath; socialPage is the address the picture
    // button opens.
    Tfabout(Screens& screens, Shell& shell, FileVersions& versions, std::string exePath,
            std::string socialPage);

    ui::Panel RGPanel1{this, "RGPanel1"};
    ui::Label LTISk1{&RGPanel1, "LTISk1"};
    ui::Label Label3{&RGPanel1, "Label3"};
    ui::Image Image1{&RGPanel1, "Image1"};
    ui::Label LTISk2{&RGPanel1, "LTISk2"};
    ui::Button xig1{&RGPanel1, "xig1"};
    ui::Button XiButton1{&RGPanel1, "XiButton1"};

    // The tray menu's command: shows the window modally, unless it is already showing.
    void open();
    // The captions in the program's language.
    void showTexts();
    // Centres the window on the primary screen and shows the version.
    void FormActivate();
    // Opens the maker's social-media page, then closes the window.
    void XiButton1Click();

private:
    void centre();

    Screens& screens_;
    Shell& shell_;
    FileVersions& versions_;
    std::string exePath_;
    std::string socialPage_;
};

}  // namespace veltrum
