// The unlock hint: a message shown at start-up that explains the unlock button, with a box to
// stop showing it. Built when it is shown and freed when it closes.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// The result of the hint's button, as a message box's "yes".
inline constexpr int kModalYes = 6;

class TUnlockHint : public ui::Form {
public:
    TUnlockHint();

    ui::Image Image{this, "Image"};  // the information sign
    ui::Label Message{this, "Message"};
    ui::Bevel Line{this, "Line"};
    ui::Button OK{this, "OK"};
    ui::CheckBox DontShowAgain{this, "DontShowAgain"};
};

// Shows the hint modally. Only when it is closed with its button, [Display] DisplayOptions of
// Veltrum.set becomes 1 if the box is ticked, else 0; closing it by its title bar writes nothing.
void showUnlockHint(Files& files, const std::string& programDir);

}  // namespace veltrum
