// The windows around the lock engine, as tests see them, and a virtual clock that fires the tray
// form's timer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lock/lock_engine.h"
#include "support/fake_desktop.h"

namespace veltrum::test {

// The tray form as the engine sees it: the hint and the timer follow the published state.
class FakeTray : public LockHost, public LockStateListener {
public:
    void lockStateChanged(const LockState& state) override;
    void startTimer();
    void stopTimer() { timerRunning = false; }
    void processPendingMessages() override {
        ++messagePumps;
        if (onPendingMessages) onPendingMessages();
    }
    void tellAreaTooSmall() override {
        ++tooSmallMessages;
        if (whileTooSmallShows) whileTooSmallShows();
    }

    std::string hint;
    std::vector<std::string> hints;  // every hint set, in order
    int changes = 0;                 // states published
    bool timerRunning = false;
    int64_t timerStartedAt = 0;
    int messagePumps = 0;
    int tooSmallMessages = 0;
    // What happens while the message is up (it runs a modal loop: ticks go on).
    std::function<void()> whileTooSmallShows;
    // What the test looks at when a hint is set.
    std::function<void()> onHint;
    // What a handler does when the engine dispatches pending messages.
    std::function<void()> onPendingMessages;
    const int64_t* clock = nullptr;
};

class FakeUnlockButton : public UnlockButtonView {
public:
    void moveButton(Point topLeft, int scale) override {
        pos = topLeft;
        dpi = scale;
    }
    void showButtonOnTop() override {
        visible = true;
        ++shows;
    }
    void hideButton() override { visible = false; }
    bool buttonVisible() const override { return visible; }

    Point pos{-1000, -1000};
    int dpi = 0;
    bool visible = false;
    int shows = 0;
};

class FakeOptionsDialog : public OptionsDialogView {
public:
    void showDialog() override {
        visible = true;
        ++shows;
    }
    bool dialogVisible() const override { return visible; }
    void showConfiguration() override { ++refreshes; }

    bool visible = false;
    int shows = 0;
    int refreshes = 0;  // times the engine asked it to show the configuration again
};

// The engine with its surroundings, at a program directory of "C:\Prog\", on a virtual clock.
struct LockRig {
    LockRig();

    // Lets ms milliseconds pass, running every tick that falls due.
    void advance(int64_t ms);
    // Runs the configuration load as the options dialog's creation does.
    void load() { engine.loadConfiguration(); }
    std::string cfgBytes() const;
    // Two monitors and a target window; the mode selected, confirmed and locked (not yet ticked).
    void lockInMode(int mode);

    static constexpr const char* kProgramDir = "C:\\Prog\\";
    int64_t now = 0;
    int ticks = 0;
    FakeDesktop desk;
    FakeTray tray;
    FakeUnlockButton button;
    FakeOptionsDialog options;
    LockEngine engine;
};

}  // namespace veltrum::test
