// The first-run notice: shows where the program's icon is (in the notification area, perhaps
// among the hidden icons). It shows itself while it is created at start-up, until the user asks
// not to see it again.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

class Tfmessage : public ui::Form {
public:
    // Its setting lives in Veltrumag.cfg in the program directory (with its trailing separator).
    Tfmessage(Files& files, std::string programDir);

    ui::Image Image1{this, "Image1"};
    ui::Label Label1{this, "Label1"};
    ui::CheckBox CheckBox1{this, "CheckBox1"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Button bb1{&Panel1, "bb1"};

    // Reads [Options] optIkonAgain of Veltrumag.cfg; unless it is 1, shows the notice modally.
    // The captions in the program's language.
    void showTexts();
    void FormCreate();
    // Stores the box in [Options] optIkonAgain of Veltrumag.cfg, then closes the notice.
    void bb1Click();

private:
    Files& files_;
    std::string programDir_;
};

}  // namespace veltrum
