// A start finds the running copy of its executable through the named objects, whatever rights
// those objects carry, and reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/instance_claim.h"

namespace veltrum::test {
namespace {

// Both handles are nonzero, since 0 stands for "none found", and they differ so that the log tells
// them apart. The log shows them in decimal, 4660 and 22136.
constexpr WindowHandle kReceiver = 0x1234;
constexpr WindowHandle kWindow = 0x5678;

// The system's named objects as a later start meets them: what it asked, in order.
class FakeInstanceObjects : public InstanceObjects {
public:
    NamedMutex mutex = NamedMutex::Created;
    bool section = true;         // the section can be opened
    bool sectionNames = true;    // the running copy has written its windows into it
    bool receiverAmongWindows = true;
    int startsAfterWaits = 0;    // the running copy's receiver appears after this many waits
    int waitsLeft = 100;         // how many waits the time allows
    bool takes = true;           // the receiver takes the command
    // Only lookups and actions are logged. Asking for the mutex, opening the section and waiting
    // leave no entry, so the expected lists below do not contain them.
    std::vector<std::string> calls;

    NamedMutex createMutex() override { return mutex; }
    bool openSection() override { return section; }
    WindowHandle sectionReceiver() override {
        calls.emplace_back("section receiver");
        // The receiver needs the running copy to have started, while the window in sectionWindow
        // does not. That lets a test have a window to show before there is anyone to take a
        // command.
        return section && sectionNames && started() ? kReceiver : 0;
    }
    WindowHandle sectionWindow() override {
        calls.emplace_back("section window");
        return section && sectionNames ? kWindow : 0;
    }
    WindowHandle findReceiver() override {
        calls.emplace_back("find receiver");
        // The second route to the same receiver, independent of the section, but bound to the same
        // start.
        return receiverAmongWindows && started() ? kReceiver : 0;
    }
    WindowHandle findWindow() override {
        calls.emplace_back("find window");
        return receiverAmongWindows ? kWindow : 0;
    }
    bool waitForStart() override {
        ++waited;
        // The test comes before the decrement, so waitsLeft = 5 allows five waits and the sixth
        // call says no. That last call has already been counted in waited.
        return waitsLeft-- > 0;
    }
    void allowForeground(WindowHandle receiver) override {
        calls.push_back("allow foreground " + std::to_string(receiver));
    }
    bool handOver(WindowHandle receiver, std::string_view command) override {
        calls.push_back("hand over " + std::to_string(receiver) + " " + std::string(command));
        return takes;
    }
    void bringToFront(WindowHandle window) override {
        calls.push_back("front " + std::to_string(window));
    }
    int waited = 0;

private:
    // With startsAfterWaits at 0 this holds from the first lookup, so a test that does not set it
    // never needs a wait.
    bool started() const { return waited >= startsAfterWaits; }
};

const std::string kAllow = "allow foreground " + std::to_string(kReceiver);
// Carries the /toggle command, so it matches only claims made with that one.
const std::string kHandOver = "hand over " + std::string(std::to_string(kReceiver)) + " /toggle";
const std::string kFront = "front " + std::to_string(kWindow);

// A mutex that could not be made at all counts as ours: the program starts rather than staying
// away for a copy nobody has seen. Refused counts as a running copy, just like Existed.
TEST(InstanceClaim, WhatEachAnswerOfTheMutexMeans) {
    const struct {
        NamedMutex mutex;
        Claim withCommand;
        Claim without;
    } cases[] = {
        {NamedMutex::Created, Claim::Ours, Claim::Ours},
        {NamedMutex::Failed, Claim::Ours, Claim::Ours},
        {NamedMutex::Existed, Claim::HandedOver, Claim::BroughtToFront},
        // An elevated copy's mutex, refused to this start: that copy runs, no second one starts.
        {NamedMutex::Refused, Claim::HandedOver, Claim::BroughtToFront},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mutex));
        FakeInstanceObjects withCommand;
        withCommand.mutex = c.mutex;
        EXPECT_EQ(claimInstance(withCommand, "/toggle"), c.withCommand);
        // A second object, because the log and the wait count of the first have already been
        // filled by its claim.
        FakeInstanceObjects without;
        without.mutex = c.mutex;
        EXPECT_EQ(claimInstance(without, ""), c.without);
        if (c.without == Claim::Ours) {
            EXPECT_TRUE(withCommand.calls.empty()) << "the first copy reaches no other";
            EXPECT_TRUE(without.calls.empty());
        } else {
            // Only the last entry is compared; which lookups came before it depends on the route,
            // and other tests cover that.
            EXPECT_EQ(withCommand.calls.back(), kHandOver);
            EXPECT_EQ(without.calls.back(), kFront);
        }
    }
}

TEST(InstanceClaim, TheReceiverMayTakeTheForegroundBeforeItHearsTheCommand) {
    FakeInstanceObjects objects;
    objects.mutex = NamedMutex::Existed;
    // A wrong answer ends the test here, before the last two entries are cut out of a log that
    // might be shorter.
    ASSERT_EQ(claimInstance(objects, "/toggle"), Claim::HandedOver);
    const std::vector<std::string> last(objects.calls.end() - 2, objects.calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{kAllow, kHandOver}));
}

TEST(InstanceClaim, ASectionThatCannotBeOpenedLeavesTheRunningCopyToBeFoundAmongTheWindows) {
    for (const NamedMutex mutex : {NamedMutex::Existed, NamedMutex::Refused}) {
        FakeInstanceObjects objects;
        objects.mutex = mutex;
        objects.section = false;
        EXPECT_EQ(claimInstance(objects, "/toggle"), Claim::HandedOver);
        // The whole log is compared, so a lookup through the section that could not be opened
        // would fail the test too.
        EXPECT_EQ(objects.calls, (std::vector<std::string>{"find receiver", kAllow, kHandOver}));

        FakeInstanceObjects front;
        front.mutex = mutex;
        front.section = false;
        EXPECT_EQ(claimInstance(front, ""), Claim::BroughtToFront);
        EXPECT_EQ(front.calls, (std::vector<std::string>{"find window", kFront}));
    }
}

TEST(InstanceClaim, ACopyStillStartingIsWaitedForAndOneNeverHeardIsNotHandedOver) {
    // The waiting must work the same whether the receiver is looked up through the section or
    // among the windows.
    for (const bool section : {true, false}) {
        SCOPED_TRACE(section ? "section" : "windows");
        FakeInstanceObjects starting;
        starting.mutex = NamedMutex::Existed;
        starting.section = section;
        starting.startsAfterWaits = 3;
        EXPECT_EQ(claimInstance(starting, "/lock"), Claim::HandedOver);
        // The lookups fail with 0, 1 and 2 waits behind them and succeed after the third; waiting
        // must stop there although many more are allowed.
        EXPECT_EQ(starting.waited, 3);

        FakeInstanceObjects silent;
        silent.mutex = NamedMutex::Refused;
        silent.section = section;
        // Together with the next line this closes both routes, so the receiver is never found and
        // the claim must run until the time is used up.
        silent.sectionNames = false;
        silent.receiverAmongWindows = false;
        silent.waitsLeft = 5;
        EXPECT_EQ(claimInstance(silent, "/lock"), Claim::NotHandedOver);
        // Five waits granted plus the one that was refused.
        EXPECT_EQ(silent.waited, 6);
        for (const std::string& call : silent.calls) {
            // rfind with position 0 can match only at the very start, so npos means the entry is
            // not a hand-over.
            EXPECT_EQ(call.rfind("hand over", 0), std::string::npos) << "handed to nobody";
        }

        FakeInstanceObjects refusing;
        refusing.mutex = NamedMutex::Existed;
        refusing.section = section;
        // The receiver is found but declines the command, which must give the same answer as
        // finding nobody.
        refusing.takes = false;
        EXPECT_EQ(claimInstance(refusing, "/lock"), Claim::NotHandedOver);
    }
}

TEST(InstanceClaim, ACopyWithNoWindowToShowIsStillNotStartedTwice) {
    FakeInstanceObjects objects;
    objects.mutex = NamedMutex::Refused;
    objects.section = false;
    objects.receiverAmongWindows = false;
    // The answer tells this start to give way; it does not promise that a window was raised. The
    // log below shows that no handle of 0 is passed on to bringToFront.
    EXPECT_EQ(claimInstance(objects, ""), Claim::BroughtToFront);
    EXPECT_EQ(objects.calls, std::vector<std::string>{"find window"});
}

TEST(InstanceClaim, AnElevatedCopyOpensItsFilterAndTakesCommandsFromTheUsersLevelUp) {
    EXPECT_TRUE(opensMessageFilter(true));
    EXPECT_FALSE(opensMessageFilter(false));
    // A sender from another executable is refused at any level, even High. The sender's level
    // counts only when the running copy is elevated: Low is taken by an ordinary copy and refused
    // by an elevated one, where Medium is the lowest accepted.
    const struct {
        bool elevated;
        bool sameExecutable;
        Integrity sender;
        bool taken;
    } cases[] = {
        {false, true, Integrity::Medium, true},
        {false, true, Integrity::Low, true},  // the system's own filter stops it first
        {false, false, Integrity::High, false},
        {true, true, Integrity::High, true},
        {true, true, Integrity::Medium, true},
        {true, true, Integrity::Low, false},  // a sandboxed process through the open filter
        {true, true, Integrity::Untrusted, false},
        {true, false, Integrity::Medium, false},
    };
    for (const auto& c : cases) {
        // On a failure the three inputs are printed run together; the level needs the cast because
        // a scoped enum has no stream output of its own.
        EXPECT_EQ(takesCommandFrom(c.elevated, c.sameExecutable, c.sender), c.taken)
            << c.elevated << c.sameExecutable << static_cast<int>(c.sender);
    }
}

}  // namespace
}  // namespace veltrum::test
