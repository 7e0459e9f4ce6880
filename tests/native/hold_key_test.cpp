// The hold-to-free key: held during a lock, the cursor is free at once; let go, the lock holds
// the cursor again at once when it is inside the area, else as soon as it comes back (never
// pulled across the screen); the key is watched only while a lock is on.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

constexpr unsigned kScrollLock = 0x91;
constexpr Rect kArea{0, 0, 1920, 1080};  // monitor 1, the lock's area
constexpr Rect kFree{0, 0, 3200, 1080};  // the clip of a free cursor: the virtual screen
constexpr Point kInside{900, 500};
constexpr Point kOutside{2500, 500};  // on monitor 2

// Monitor 1 locked with Scroll Lock as the hold key, the cursor in the middle of it.
struct HoldRig : LockRig {
    HoldRig() {
        engine.setHoldKey(kScrollLock);
        lockInMode(kMonitor1);
        desk.moveMouse(kInside);
    }
    void press() { desk.keyWatch.press(kScrollLock); }
    void letGo() { desk.keyWatch.letGo(kScrollLock); }
    // The user moves the mouse; raw input reports the move when the lock follows moves.
    void move(Point p) {
        desk.moveMouse(p);
        desk.keyWatch.moved();
    }
};

TEST(HoldKey, TheCursorIsFreeWhileHeldAndHeldAgainOnlyInsideTheArea) {
    using Step = std::function<void(HoldRig&)>;
    const Step press = [](HoldRig& r) { r.press(); };
    const Step letGo = [](HoldRig& r) { r.letGo(); };
    const Step goOut = [](HoldRig& r) { r.move(kOutside); };
    const Step goIn = [](HoldRig& r) { r.move({1900, 500}); };
    const Step ticks = [](HoldRig& r) { r.advance(500); };
    const Step unlock = [](HoldRig& r) { r.engine.toggle(); };
    const Step lock = [](HoldRig& r) { r.engine.toggle(); };
    const Step otherKey = [](HoldRig& r) { r.desk.keyWatch.press(0x90); };
    const struct {
        const char* what;
        std::vector<Step> steps;
        Rect clip;
        Point cursor;
        HoldToFree::State state;
    } cases[] = {
        {"held: free at once", {press}, kFree, kInside, HoldToFree::State::Held},
        {"held, moved out", {press, goOut}, kFree, kOutside, HoldToFree::State::Held},
        {"ticks while held hold nothing", {press, ticks, goOut}, kFree, kOutside,
         HoldToFree::State::Held},
        {"let go inside: held again at once", {press, letGo}, kArea, kInside,
         HoldToFree::State::Holding},
        {"let go outside: no jump, ticks wait", {press, goOut, letGo, ticks}, kFree, kOutside,
         HoldToFree::State::Returning},
        {"let go outside, then back: held at the move", {press, goOut, letGo, goIn}, kArea,
         {1900, 500}, HoldToFree::State::Holding},
        {"pressed again while returning", {press, goOut, letGo, press, goIn}, kFree,
         {1900, 500}, HoldToFree::State::Held},
        {"the key's repeats change nothing", {press, press, press, letGo}, kArea, kInside,
         HoldToFree::State::Holding},
        {"another key changes nothing", {otherKey, ticks}, kArea, kInside,
         HoldToFree::State::Holding},
        {"lock ended while held", {press, goOut, unlock}, kFree, kOutside,
         HoldToFree::State::Holding},
        {"lock ended while held, the next lock holds from its start",
         {press, unlock, lock, letGo, ticks}, kArea, kInside, HoldToFree::State::Holding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HoldRig rig;
        ASSERT_EQ(rig.desk.clip(), kArea);
        for (const Step& step : c.steps) step(rig);
        EXPECT_EQ(rig.desk.clip(), c.clip);
        EXPECT_EQ(rig.desk.cursorPos(), c.cursor);
        EXPECT_EQ(rig.engine.holdState(), c.state);
    }
}

// The key let go where the watch hears nothing (the secure desktop, over an elevated window):
// the tick, or the desktop's return, finds it up and the lock holds the cursor again. A key
// already down when the lock starts counts as held at once.
TEST(HoldKey, AKeyUpNeverHeardIsFoundAtTheNextTickAndAKeyDownAtTheStartCountsAsHeld) {
    {
        SCOPED_TRACE("let go unheard, found by the tick");
        HoldRig rig;
        rig.press();
        ASSERT_EQ(rig.desk.clip(), kFree);
        rig.desk.keyWatch.letGoUnheard(kScrollLock);
        rig.advance(125);
        EXPECT_EQ(rig.desk.clip(), kArea);
        EXPECT_EQ(rig.engine.holdState(), HoldToFree::State::Holding);
        EXPECT_TRUE(rig.engine.state().cursorHeld());
    }
    {
        SCOPED_TRACE("let go unheard, found when the desktop comes back");
        HoldRig rig;
        rig.press();
        rig.desk.keyWatch.letGoUnheard(kScrollLock);
        rig.engine.desktopChanged();
        EXPECT_EQ(rig.desk.clip(), kArea);
        EXPECT_EQ(rig.engine.holdState(), HoldToFree::State::Holding);
    }
    {
        SCOPED_TRACE("still down at the tick: still free");
        HoldRig rig;
        rig.press();
        rig.advance(500);
        EXPECT_EQ(rig.desk.clip(), kFree);
        EXPECT_EQ(rig.engine.holdState(), HoldToFree::State::Held);
    }
    {
        SCOPED_TRACE("down before the lock starts");
        LockRig rig;
        rig.engine.setHoldKey(kScrollLock);
        rig.lockInMode(kMonitor1);
        rig.engine.toggle();  // unlocked again
        rig.desk.moveMouse(kInside);
        rig.desk.keyWatch.pressUnheard(kScrollLock);
        rig.engine.toggle();
        EXPECT_EQ(rig.desk.clip(), kFree) << "held from the lock's start";
        EXPECT_EQ(rig.engine.holdState(), HoldToFree::State::Held);
        EXPECT_EQ(rig.engine.state().free, LockState::Free::HoldKey);
        rig.desk.keyWatch.letGo(kScrollLock);
        EXPECT_EQ(rig.desk.clip(), kArea);
    }
}

TEST(HoldKey, WhileHeldTheTicksMakeNoClipCallAndShowNoPadlock) {
    HoldRig rig;
    rig.move({5, 5});  // at the padlock's corner
    rig.advance(125);
    ASSERT_TRUE(rig.button.visible);
    rig.press();
    EXPECT_FALSE(rig.button.visible) << "no padlock over a free desktop";
    const std::size_t calls = rig.desk.clipCalls.size();
    rig.advance(1000);
    EXPECT_EQ(rig.desk.clipCalls.size(), calls);
    EXPECT_FALSE(rig.button.visible);
    EXPECT_TRUE(rig.engine.locked()) << "the lock itself stays on";
}

TEST(HoldKey, TheKeyIsWatchedOnlyWhileALockIsOnAndMovesOnlyWhileTheCursorMustComeBack) {
    LockRig rig;
    rig.lockInMode(kMonitor1);
    EXPECT_EQ(rig.desk.keyWatch.starts, 0) << "no hold key: nothing watched";
    rig.engine.toggle();
    rig.engine.setHoldKey(kScrollLock);
    EXPECT_FALSE(rig.desk.keyWatch.watching()) << "unlocked: nothing watched";

    rig.engine.toggle();
    EXPECT_TRUE(rig.desk.keyWatch.watching());
    EXPECT_EQ(rig.desk.keyWatch.key, kScrollLock);
    EXPECT_FALSE(rig.desk.keyWatch.followingMoves());
    rig.desk.moveMouse(kInside);
    rig.desk.keyWatch.press(kScrollLock);
    rig.desk.moveMouse(kOutside);
    EXPECT_FALSE(rig.desk.keyWatch.followingMoves()) << "held: moves do not matter";
    rig.desk.keyWatch.letGo(kScrollLock);
    EXPECT_TRUE(rig.desk.keyWatch.followingMoves());
    rig.desk.moveMouse({10, 10});
    rig.desk.keyWatch.moved();
    EXPECT_FALSE(rig.desk.keyWatch.followingMoves());
    EXPECT_EQ(rig.desk.clip(), kArea);

    // Every way a lock ends stops the watch: the unlock shortcut, the key taken away, a tick
    // that ends the lock (the monitor gone).
    rig.engine.unlock();
    EXPECT_FALSE(rig.desk.keyWatch.watching());
    rig.engine.lock();
    rig.engine.setHoldKey(0);
    EXPECT_FALSE(rig.desk.keyWatch.watching());
    rig.engine.setHoldKey(0x05);  // XButton1
    EXPECT_EQ(rig.desk.keyWatch.key, 0x05u);
    rig.engine.selectMode(kMonitor2);
    rig.engine.confirmMode();
    rig.desk.setMonitors({kArea});
    rig.advance(125);
    ASSERT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.desk.keyWatch.watching());
    EXPECT_EQ(rig.desk.keyWatch.starts, rig.desk.keyWatch.stops);
}

// What the watch asks the system for: the keyboard for a key of it; a mouse button by a poll;
// the mouse's raw input only while the moves are followed.
TEST(HoldKey, TheMouseIsTakenOnlyWhileItsMovesAreFollowed) {
    struct Case {
        unsigned key;
        bool following;
        WatchedInput input;
    };
    const Case cases[] = {
        {0, false, {}},
        {0, true, {.mouse = true}},
        {kScrollLock, false, {.keyboard = true}},
        {kScrollLock, true, {.keyboard = true, .mouse = true}},
        {0x05, false, {.pollButton = true}},  // XButton1
        {0x06, false, {.pollButton = true}},  // XButton2
        {0x04, false, {.pollButton = true}},  // the middle button
        {0x05, true, {.mouse = true, .pollButton = true}},
        {0x03, false, {.keyboard = true}},  // Cancel (Ctrl+Break) is a key, not a button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watchedInput(c.key, c.following), c.input)
            << "key " << c.key << (c.following ? " following moves" : "");
    }

    // A lock with a side button as its key: the mouse's moves are followed only from the moment
    // the button is let go outside the area until the cursor is back.
    LockRig rig;
    rig.engine.setHoldKey(0x05);
    rig.lockInMode(kMonitor1);
    rig.desk.moveMouse(kInside);
    const auto mouseTaken = [&] {
        return watchedInput(rig.desk.keyWatch.key, rig.desk.keyWatch.followingMoves()).mouse;
    };
    ASSERT_TRUE(rig.desk.keyWatch.watching());
    EXPECT_FALSE(mouseTaken()) << "locked: the button is polled, the moves not taken";
    rig.desk.keyWatch.press(0x05);
    rig.desk.moveMouse(kOutside);
    EXPECT_FALSE(mouseTaken()) << "held: the cursor is free, the moves do not matter";
    rig.desk.keyWatch.letGo(0x05);
    EXPECT_TRUE(mouseTaken()) << "let go outside: the cursor's return is followed";
    EXPECT_EQ(rig.desk.clip(), kFree);
    rig.desk.moveMouse(kInside);
    rig.desk.keyWatch.moved();
    EXPECT_EQ(rig.desk.clip(), kArea);
    EXPECT_FALSE(mouseTaken()) << "back inside: held, the moves not taken again";
}

TEST(HoldKey, AThousandCyclesEndHoldingTheCursorInTheArea) {
    HoldRig rig;
    std::mt19937 random(22);
    std::uniform_int_distribution<int> x(0, 3199), y(0, 1079), tick(0, 3);
    for (int i = 0; i < 1000; ++i) {
        rig.press();
        rig.move({x(random), y(random)});
        if (tick(random) == 0) rig.advance(125);
        rig.letGo();
        const bool inside = rig.desk.cursorPos().x < 1920;
        ASSERT_EQ(rig.desk.clip(), inside ? kArea : kFree) << "cycle " << i;
        if (tick(random) == 0) rig.advance(125);
        rig.move({x(random) % 1920, y(random)});
        ASSERT_EQ(rig.desk.clip(), kArea) << "cycle " << i;
        ASSERT_EQ(rig.engine.holdState(), HoldToFree::State::Holding) << "cycle " << i;
    }
    EXPECT_TRUE(rig.engine.locked());
    EXPECT_FALSE(rig.desk.keyWatch.followingMoves());
}

}  // namespace
}  // namespace veltrum::test
