// The unlock button: a small borderless window holding a red open padlock that the lock engine
// shows at the top-left corner of the locked area while the cursor is there. Its click ends the
// lock. White is see-through, so only the padlock shows.
#pragma once

#include "lock/lock_engine.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

class TfClose : public ui::Form, public UnlockButtonView {
public:
    // The button ends the engine's lock; the program attaches the window to the engine as its
    // unlock button.
    explicit TfClose(LockEngine& engine);

    ui::Button SpeedButton1{this, "SpeedButton1"};

    // The padlock's hint in the program's language.
    void showTexts();
    void FormCreate();
    void SpeedButton1Click();

    // UnlockButtonView
    // The window and its padlock take the size for the monitor's scale.
    void moveButton(Point topLeft, int dpi) override;
    // Shown, on top, only when it was hidden: the tick asks again eight times a second.
    void showButtonOnTop() override {
        if (!visible()) show();
    }
    void hideButton() override { hide(); }
    bool buttonVisible() const override { return visible(); }

private:
    void scaleTo(int dpi);

    LockEngine& engine_;
    int dpi_ = 96;
};

}  // namespace veltrum
