// A backend with no screen: a virtual clock drives the timers, a test scripts what happens while
// a form is shown modally, message boxes and popup menus are recorded and answered by the test.
// Simulated input goes through the same user* dispatch as a real backend's.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/tray.h"

namespace veltrum::ui::test {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // With no screen to measure on, a guess: half the font's height a character, the whole
    // height for a wide (East Asian) one.
    Size textExtent(std::string_view utf8, const Font& font) override;

    // --- the virtual clock ---
    int64_t now() const { return now_; }
    // Lets ms milliseconds pass, firing every timer that falls due, in time order.
    void advance(int64_t ms);

    // --- modal showings ---
    // What the user does while f is shown modally; runs each time it is shown (the script ends
    // the showing, e.g. with a click on a button). An unscripted modal showing is a test failure
    // and is closed with the cancel result.
    void onModal(Form& f, std::function<void(Form&)> script) { modalScripts_[&f] = std::move(script); }
    // The same for a form known by its name, e.g. one that shows itself while it is created.
    void onModal(const std::string& formName, std::function<void(Form&)> script) {
        namedScripts_[formName] = std::move(script);
    }
    std::vector<std::string> modalShown;  // names of forms shown modally, in order

    // --- message boxes ---
    struct MessageBoxCall {
        Form* owner;
        std::string text;
        std::string caption;
        unsigned flags;
    };
    std::vector<MessageBoxCall> messageBoxes;
    // Answers in order; without one, the first button (OK or Yes).
    std::deque<int> messageBoxAnswers;
    // What happens while a box is open (its loop passes messages on), before it is answered.
    std::function<void(const MessageBoxCall&)> whileMessageBoxOpen;

    // --- popup menus ---
    // Which item the user picks when a menu opens (nullptr: dismissed). Default: dismissed.
    std::function<MenuItem*(PopupMenu&)> onPopupMenu;
    int menusOpened = 0;

    // --- the colour dialog ---
    // What the user chooses in it, given the colour it opened on (nothing: cancelled).
    // Default: cancelled.
    std::function<std::optional<Color>(Color initial)> onChooseColor;
    int colorDialogsOpened = 0;
    std::optional<Color> chooseColor(Form*, Color initial) override {
        ++colorDialogsOpened;
        return onChooseColor ? onChooseColor(initial) : std::nullopt;
    }

    // --- the forms' windows ---
    // The window with the keyboard focus: set by a form that shows or comes to the front
    // activating itself; nullptr while another program's window has it.
    Form* foreground = nullptr;
    // What reached each form's window, in order: "<form> move", "<form> show", "<form> hide",
    // "<form> front".
    std::vector<std::string> windowOps;

    // --- the shell's notification area and the session services ---
    // While false the shell refuses every icon (its notification area is not ready at logon).
    bool trayReady = true;
    int trayAdds = 0;  // icons offered to the shell, refused ones included
    // The icons the shell shows.
    std::vector<const TrayIcon*> trayIcons;
    // While false the system refuses to report the session's lock and unlock.
    bool sessionServicesUp = true;
    int sessionListenRequests = 0;
    bool listeningForSessionLock = false;
    bool listenForSessionLock() override {
        ++sessionListenRequests;
        if (sessionServicesUp) listeningForSessionLock = true;
        return listeningForSessionLock;
    }
    // The timers running now.
    int runningTimers() const;

    // Messages waiting for the loop: processMessages() and runUntil() run them in order.
    void post(std::function<void()> message) override { posted_.push_back(std::move(message)); }
    // Runs the messages waiting and those they post in turn, until none is left; false when
    // more than `limit` ran (a message that posts itself again for ever).
    bool runPosted(int limit = 10000);

    // Backend
    std::unique_ptr<FormPeer> createFormPeer(Form& f) override;
    std::unique_ptr<TimerPeer> createTimerPeer(Timer& t) override;
    std::unique_ptr<TrayPeer> createTrayPeer(TrayIcon& t) override;
    void runUntil(const std::function<bool()>& done) override;
    void processMessages() override;
    MenuItem* trackPopup(PopupMenu& m, Point screen) override;
    int messageBox(Form* owner, std::string_view text, std::string_view caption,
                   unsigned flags) override;
    Rect screenWorkArea() override { return workArea; }
    Rect screenWorkAreaPixels() override { return workAreaPixels; }
    void wake() override {}

    Rect workArea{0, 0, 1920, 1040};
    // The thickness of a window's frame on each side (the caption in `top`) by its border
    // style: those of Windows 10 at 96 DPI.
    std::map<BorderStyle, Rect> frames{{BorderStyle::None, {0, 0, 0, 0}},
                                       {BorderStyle::Dialog, {3, 26, 3, 3}},
                                       {BorderStyle::Sizeable, {8, 31, 8, 8}}};
    Rect workAreaPixels{0, 0, 1920, 1040};  // the same at 100 %
    int64_t idleLimitMs = 60 * 60 * 1000;  // how long runUntil may wait for timers to end it

    // For the peers.
    struct TimerEntry {
        Timer* timer;
        int64_t due;
        int interval;
        bool running;
    };
    std::vector<TimerEntry> timers;
    std::vector<Form*> modalStack;

private:
    bool runOnePosted();
    TimerEntry* nextDue(int64_t limit);

    int64_t now_ = 0;
    std::deque<std::function<void()>> posted_;
    std::map<Form*, std::function<void(Form&)>> modalScripts_;
    std::map<std::string, std::function<void(Form&)>> namedScripts_;
};

// An application on a headless backend, for a test's lifetime.
struct HeadlessApp {
    HeadlessApp() : app(backend) { app.title = "Veltrum Tools"; }
    HeadlessBackend backend;
    Application app;
};

// --- simulated input, through the same dispatch as real input ---

// A left click at a point of the form's client area: press and release on the control there.
void clickAt(Form& f, Point p);
// A left click in the middle of a control (windowless or native).
void click(Control& c);
void pressKey(Form& f, int vk);
void typeChar(Form& f, char32_t ch);

}  // namespace veltrum::ui::test
