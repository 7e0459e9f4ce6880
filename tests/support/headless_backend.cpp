#include "support/headless_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veltrum::ui::test {

namespace {

class HeadlessFormPeer final : public FormPeer {
public:
    HeadlessFormPeer(HeadlessBackend& backend, Form& form) : backend_(backend), form_(form) {}
    ~HeadlessFormPeer() override {
        if (backend_.foreground == &form_) backend_.foreground = nullptr;
    }
    void changed(Control& c, Change what) override {
        if (&c != &form_) return;
        if (what == Change::Bounds) log("move");
        if (what == Change::Visible) {
            log(form_.visible() ? "show" : "hide");
            if (form_.visible()) activate();
            if (!form_.visible() && backend_.foreground == &form_) backend_.foreground = nullptr;
        }
    }
    void controlAdded(Control&) override {}
    void controlRemoved(Control&) override {}
    Size outerSize(Size client) override {
        const Rect f = backend_.frames.at(form_.borderStyle);
        return {client.width + f.left + f.right, client.height + f.top + f.bottom};
    }
    void bringToFront() override {
        log("front");
        activate();
    }
    void setFocus(Control&) override {}
    void setModal(bool modal) override {
        auto& stack = backend_.modalStack;
        if (modal) {
            stack.push_back(&form_);
            backend_.modalShown.push_back(form_.name());
        } else {
            stack.erase(std::remove(stack.begin(), stack.end(), &form_), stack.end());
        }
    }

private:
    void log(const char* op) { backend_.windowOps.push_back(form_.name() + " " + op); }
    void activate() {
        if (form_.activateOnShow) backend_.foreground = &form_;
    }

    HeadlessBackend& backend_;
    Form& form_;
};

class HeadlessTimerPeer final : public TimerPeer {
public:
    HeadlessTimerPeer(HeadlessBackend& backend, Timer& timer) : backend_(backend), timer_(timer) {
        backend_.timers.push_back({&timer_, 0, 0, false});
        update();
    }
    ~HeadlessTimerPeer() override {
        auto& t = backend_.timers;
        t.erase(std::remove_if(t.begin(), t.end(), [&](auto& e) { return e.timer == &timer_; }),
                t.end());
    }
    void update() override {
        for (auto& e : backend_.timers) {
            if (e.timer != &timer_) continue;
            const bool run = timer_.enabled() && timer_.interval() > 0;
            // A new interval restarts the count, as re-arming a system timer does.
            if (run && (!e.running || e.interval != timer_.interval())) {
                e.due = backend_.now() + timer_.interval();
            }
            e.interval = timer_.interval();
            e.running = run;
        }
    }

private:
    HeadlessBackend& backend_;
    Timer& timer_;
};

class HeadlessTrayPeer final : public TrayPeer {
public:
    HeadlessTrayPeer(HeadlessBackend& backend, TrayIcon& tray) : backend_(backend), tray_(tray) {}
    ~HeadlessTrayPeer() override { remove(); }
    void update() override {
        if (!tray_.visible()) {
            remove();
            return;
        }
        if (shown()) return;
        ++backend_.trayAdds;
        if (backend_.trayReady) backend_.trayIcons.push_back(&tray_);
    }
    bool settled() const override { return tray_.visible() == shown(); }

private:
    bool shown() const {
        const auto& icons = backend_.trayIcons;
        return std::find(icons.begin(), icons.end(), &tray_) != icons.end();
    }
    void remove() {
        auto& icons = backend_.trayIcons;
        icons.erase(std::remove(icons.begin(), icons.end(), &tray_), icons.end());
    }

    HeadlessBackend& backend_;
    TrayIcon& tray_;
};

}  // namespace

Size HeadlessBackend::textExtent(std::string_view utf8, const Font& font) {
    int width = 0;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte & 0xC0) == 0x80) continue;  // continues a character
        width += byte >= 0xE3 ? font.height : (font.height + 1) / 2;
    }
    return {width, utf8.empty() ? 0 : font.height};
}

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

std::unique_ptr<FormPeer> HeadlessBackend::createFormPeer(Form& f) {
    return std::make_unique<HeadlessFormPeer>(*this, f);
}

std::unique_ptr<TimerPeer> HeadlessBackend::createTimerPeer(Timer& t) {
    return std::make_unique<HeadlessTimerPeer>(*this, t);
}

std::unique_ptr<TrayPeer> HeadlessBackend::createTrayPeer(TrayIcon& t) {
    return std::make_unique<HeadlessTrayPeer>(*this, t);
}

int HeadlessBackend::runningTimers() const {
    return static_cast<int>(
        std::count_if(timers.begin(), timers.end(), [](const TimerEntry& e) { return e.running; }));
}

HeadlessBackend::TimerEntry* HeadlessBackend::nextDue(int64_t limit) {
    TimerEntry* best = nullptr;
    for (auto& e : timers) {
        if (e.running && e.due <= limit && (!best || e.due < best->due)) best = &e;
    }
    return best;
}

void HeadlessBackend::advance(int64_t ms) {
    const int64_t end = now_ + ms;
    while (TimerEntry* e = nextDue(end)) {
        now_ = std::max(now_, e->due);
        e->due += e->interval;
        Timer* t = e->timer;  // the entry may move while the handler runs
        t->fire();
    }
    now_ = std::max(now_, end);
}

bool HeadlessBackend::runOnePosted() {
    if (posted_.empty()) return false;
    auto message = std::move(posted_.front());
    posted_.pop_front();
    message();
    return true;
}

void HeadlessBackend::processMessages() {
    // Only what is waiting now: messages posted meanwhile wait for the next round.
    for (size_t n = posted_.size(); n > 0 && runOnePosted(); --n) {
    }
}

bool HeadlessBackend::runPosted(int limit) {
    for (int n = 0; n < limit; ++n) {
        if (!runOnePosted()) return true;
    }
    return posted_.empty();
}

void HeadlessBackend::runUntil(const std::function<bool()>& done) {
    std::map<Form*, bool> scripted;
    const int64_t idleEnd = now_ + idleLimitMs;
    while (!done()) {
        if (runOnePosted()) continue;
        Form* top = modalStack.empty() ? nullptr : modalStack.back();
        if (top && !scripted[top]) {
            scripted[top] = true;
            auto it = modalScripts_.find(top);
            auto named = namedScripts_.find(top->name());
            if (it != modalScripts_.end() || named != namedScripts_.end()) {
                const auto script = it != modalScripts_.end() ? it->second : named->second;
                script(*top);
                continue;
            }
            ADD_FAILURE() << "form \"" << top->name() << "\" shown modally with no script";
            top->setModalResult(kModalCancel);
            continue;
        }
        // Nothing to dispatch: time passes until a timer falls due.
        TimerEntry* e = nextDue(idleEnd);
        if (!e) {
            if (top) {
                ADD_FAILURE() << "the script of \"" << top->name() << "\" did not end it";
                top->setModalResult(kModalCancel);
                continue;
            }
            ADD_FAILURE() << "the event loop waits for nothing";
            return;
        }
        advance(e->due - now_);
    }
}

MenuItem* HeadlessBackend::trackPopup(PopupMenu& m, Point) {
    ++menusOpened;
    return onPopupMenu ? onPopupMenu(m) : nullptr;
}

int HeadlessBackend::messageBox(Form* owner, std::string_view text, std::string_view caption,
                                unsigned flags) {
    messageBoxes.push_back({owner, std::string(text), std::string(caption), flags});
    if (whileMessageBoxOpen) {
        const MessageBoxCall call = messageBoxes.back();
        whileMessageBoxOpen(call);
    }
    if (!messageBoxAnswers.empty()) {
        const int answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
        return answer;
    }
    return (flags & 0xF) == mb::kYesNo ? mb::kIdYes : mb::kIdOk;
}

void clickAt(Form& f, Point p) {
    Control* target = f.hitTest(p);
    if (!target) return;
    const Rect r = target->rectInForm();
    const Point local{p.x - r.left, p.y - r.top};
    target->userMouseDown(MouseButton::Left, local);
    target->userMouseUp(MouseButton::Left, local);
}

void click(Control& c) {
    if (c.isNative() || c.kind() == ControlKind::Form) {
        c.userClick();
        return;
    }
    // Where the user would click: whatever shows at the control's middle receives it.
    if (Form* f = c.form()) {
        const Rect r = c.rectInForm();
        clickAt(*f, {r.left + r.width() / 2, r.top + r.height() / 2});
    }
}

void pressKey(Form& f, int vk) { f.userKeyDown(vk); }

void typeChar(Form& f, char32_t ch) { f.userKeyPress(ch); }

}  // namespace veltrum::ui::test
