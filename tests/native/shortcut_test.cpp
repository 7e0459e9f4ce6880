// The shortcut's text form and the component that holds one system-wide shortcut, on the fake
// desktop's hot keys: what the system is asked to register and release, and which presses reach
// the program.
#include "shortcuts/shortcut.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shortcuts/hot_key.h"
#include "support/fake_keyboard.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

using Call = FakeHotKeys::Call;

TEST(FormatShortcut, ModifiersInTheirOrderThenTheKeysName) {
    const struct {
        TShortCut value;
        const char* text;
    } cases[] = {
        {0xC049, "Ctrl+Alt+I"},
        {0x607B, "Shift+Ctrl+F12"},
        {0xE008, "Shift+Ctrl+Alt+BkSp"},
        {0x2087, "Shift+F24"},
        {0x8025, "Alt+左边"},  // left arrow
        {0x0027, "右"},        // right arrow
        {0x4065, "Ctrl+5"},    // the keypad's 5 is named as the top row's
        {0x0060, "0"},
        {0x0030, "0"},
        {0x005A, "Z"},
        {0x001B, "Esc"},
        {0x0020, "Space"},
        {0x2021, "Shift+PgUp"},
        {0x002E, "Del"},
        {0x40BA, "Ctrl+;"},  // the system's name of the key
        {0x806A, "Alt+Num *"},
        {0x0005, "XButton1"},  // the mouse's side buttons
        {0x0006, "XButton2"},
        {0x0149, "I"},  // bits 8 to 12 name no key
        {0x0000, ""},
        {0xE0FF, ""},  // a key without a name drops its modifiers
        {0x4007, ""},
    };
    FakeKeyNames names;
    for (const auto& c : cases) {
        EXPECT_EQ(formatShortcut(c.value, names), c.text) << std::hex << c.value;
    }
}

TEST(ParseShortcut, PrefixesInAnyOrderAndCaseThenAKeysName) {
    const struct {
        const char* text;
        TShortCut value;
    } cases[] = {
        {"Ctrl+Alt+I", 0xC049},
        {"alt+ctrl+i", 0xC049},
        {"^Alt+I", 0xC049},
        {"ALT+^i", 0xC049},
        {"Shift+Ctrl+F12", 0x607B},
        {"ctrl+ctrl+a", 0x4041},  // a prefix may repeat
        {"Ctrl+5", 0x4035},       // the top row's 5, named first
        {"Alt+左边", 0x8025},
        {"右", 0x0027},
        {"Shift+esc", 0x201B},
        {"space", 0x0020},
        {"Ctrl+;", 0x40BA},
        {"Alt+num *", 0x806A},
        {"F24", 0x0087},
        {"None", 0},
        {"", 0},
        {"Ctrl+", 0},
        {"Ctrl+Alt+", 0},
        {"Ctrl + A", 0},
        {"F25", 0},
        {"Ctrl+Alt+II", 0},
    };
    FakeKeyNames names;
    for (const auto& c : cases) {
        EXPECT_EQ(parseShortcut(c.text, names), c.value) << '"' << c.text << '"';
    }
}

TEST(ParseShortcut, TheHoldKeysNamesReadWhateverTheLayoutCallsThem) {
    FakeKeyNames names;
    names.names[0x13] = "Pause";  // the layout's names come first
    names.names[0x91] = "Rollen";
    const struct {
        const char* text;
        unsigned holdKey;
    } cases[] = {
        {"XButton1", 0x05}, {"xbutton2", 0x06}, {"Pause", 0x13}, {"Scroll Lock", 0x91},
        {"ScrollLock", 0x91}, {"Rollen", 0x91}, {"F13", 0x7C}, {"F24", 0x87},
        {"Ctrl+F13", 0x7C},  // the key alone: a hold key has no modifiers
        {"None", 0},          {"XButton3", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holdKeyOf(c.text, names), c.holdKey) << '"' << c.text << '"';
    }
    EXPECT_EQ(parseShortcut("Shift+XButton1", names), 0x2005);
    EXPECT_EQ(formatShortcut(0x91, names), "Rollen") << "written as the layout names it";
}

TEST(ParseShortcut, KeypadFiveComesBackAsTheTopRowsFive) {
    FakeKeyNames names;
    const std::string text = formatShortcut(0x4065, names);
    EXPECT_EQ(text, "Ctrl+5");
    EXPECT_EQ(parseShortcut(text, names), 0x4035);
}

// ---- the component

struct HotKeyComponent : ::testing::Test {
    ui::test::HeadlessApp headless;
    FakeHotKeys hotKeys;
    // The calls made since the last look.
    std::vector<Call> newCalls() {
        std::vector<Call> fresh(hotKeys.calls().begin() + static_cast<long>(seen_),
                                hotKeys.calls().end());
        seen_ = hotKeys.calls().size();
        return fresh;
    }

private:
    size_t seen_ = 0;
};

TEST_F(HotKeyComponent, WriteRules) {
    TfisHotKey k(hotKeys, "fisHotKey1");
    EXPECT_TRUE(k.Enabled());
    EXPECT_EQ(k.Key(), 0);
    EXPECT_FALSE(k.registered());
    EXPECT_TRUE(hotKeys.calls().empty()) << "nothing is registered before the owner is set up";

    const struct {
        const char* step;
        std::function<void()> write;
        std::vector<Call> calls;
        bool registered;
        std::set<Combination> held;
    } steps[] = {
        {"set up: key 0 goes to the system like any other, without repeats",
         [&] { k.loaded(); },
         {{1, false, {0, 0}, true, true}},
         true,
         {{0, 0}}},
        {"the same key: nothing", [&] { k.setKey(0); }, {}, true, {{0, 0}}},
        {"a new key: release, then register",
         [&] { k.setKey(0xC049); },
         {{1, true, {}, false}, {1, false, {3, 0x49}, true, true}},
         true,
         {{3, 0x49}}},
        {"enabled again while registered: nothing",
         [&] { k.setEnabled(true); },
         {},
         true,
         {{3, 0x49}}},
        {"disabled: release only", [&] { k.setEnabled(false); }, {{1, true, {}, false}}, false, {}},
        {"a new key while disabled: stored, nothing registered",
         [&] { k.setKey(0x607B); },
         {},
         false,
         {}},
        {"enabled: the stored key registers",
         [&] { k.setEnabled(true); },
         {{1, false, {6, 0x7B}, true, true}},
         true,
         {{6, 0x7B}}},
        {"bits 8 to 12 are not passed on",
         [&] { k.setKey(0x8141); },
         {{1, true, {}, false}, {1, false, {1, 0x41}, true, true}},
         true,
         {{1, 0x41}}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.write();
        EXPECT_EQ(newCalls(), s.calls);
        EXPECT_EQ(k.registered(), s.registered);
        EXPECT_EQ(hotKeys.held(), s.held);
    }
}

TEST_F(HotKeyComponent, APressRaisesOnHotKeyWithTheComponentAsSender) {
    TfisHotKey k(hotKeys, "fisHotKey1");
    std::vector<std::string> raised;
    k.OnHotKey = [&](TfisHotKey& sender) { raised.push_back(sender.name()); };
    k.setKey(0xC049);
    EXPECT_TRUE(k.registered()) << "a new key registers while enabled";
    EXPECT_FALSE(hotKeys.press({3, 0x4A})) << "another combination";
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(hotKeys.press({3, 0x49}));
    EXPECT_TRUE(hotKeys.press({3, 0x49}));
    EXPECT_EQ(raised, (std::vector<std::string>{"fisHotKey1", "fisHotKey1"}));

    k.setEnabled(false);
    EXPECT_FALSE(hotKeys.press({3, 0x49})) << "released";
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(HotKeyComponent, AHandlersErrorGoesToTheErrorBox) {
    TfisHotKey k(hotKeys, "fisHotKey1");
    k.OnHotKey = [](TfisHotKey&) { throw std::runtime_error("Unable to write to C:\\x.cfg"); };
    k.setKey(0xC049);
    ASSERT_TRUE(hotKeys.press({3, 0x49}));
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, "Unable to write to C:\\x.cfg");
}

TEST_F(HotKeyComponent, TheSameCombinationForTwoComponents) {
    TfisHotKey first(hotKeys, "first"), second(hotKeys, "second");
    std::vector<std::string> raised;
    first.OnHotKey = second.OnHotKey = [&](TfisHotKey& s) { raised.push_back(s.name()); };
    first.setKey(0xC049);
    second.setKey(0xC049);
    EXPECT_TRUE(first.registered());
    EXPECT_FALSE(second.registered()) << "the system gives a combination to one holder";
    hotKeys.press({3, 0x49});
    EXPECT_EQ(raised, (std::vector<std::string>{"first"}));

    // The first lets it go; the second does not take it over until it is written again.
    first.setKey(0x4041);
    EXPECT_FALSE(second.registered());
    EXPECT_FALSE(hotKeys.press({3, 0x49}));
    newCalls();
    second.setKey(0xC049);
    EXPECT_TRUE(newCalls().empty()) << "the same value does nothing, the failure included";
    second.setEnabled(true);
    EXPECT_TRUE(second.registered());
    hotKeys.press({3, 0x49});
    EXPECT_EQ(raised, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HotKeyComponent, ACombinationAnotherProgramHoldsStaysUnregistered) {
    hotKeys.heldElsewhere().insert({3, 0x49});
    TfisHotKey k(hotKeys, "fisHotKey1");
    int raised = 0;
    k.OnHotKey = [&](TfisHotKey&) { ++raised; };
    k.setKey(0xC049);
    EXPECT_FALSE(k.registered());
    EXPECT_EQ(newCalls(), (std::vector<Call>{{1, false, {3, 0x49}, false, true}}))
        << "refused, and nothing to release";
    EXPECT_FALSE(hotKeys.press({3, 0x49}));
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(headless.backend.messageBoxes.empty()) << "a refusal is silent";
}

TEST_F(HotKeyComponent, DestructionReleases) {
    {
        TfisHotKey k(hotKeys, "fisHotKey1");
        k.setKey(0xC049);
        EXPECT_EQ(hotKeys.held(), (std::set<Combination>{{3, 0x49}}));
        EXPECT_EQ(hotKeys.receivers(), 1);
    }
    EXPECT_TRUE(hotKeys.held().empty());
    EXPECT_EQ(hotKeys.receivers(), 0);
    EXPECT_EQ(hotKeys.calls().back(), (Call{1, true, {}, false}));
}

TEST_F(HotKeyComponent, F12AloneIsRefusedWithoutAskingTheSystem) {
    TfisHotKey k(hotKeys, "fisHotKey1");
    const struct {
        TShortCut key;
        bool registered;
    } cases[] = {
        {0x007B, false},  // F12: Windows keeps it for debuggers
        {0x017B, false},  // F12 too: bits 8 to 12 are not passed on
        {0x207B, true},   // Shift+F12
        {0x407B, true},   // Ctrl+F12
        {0x007A, true},   // F11
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        newCalls();
        k.setKey(c.key);
        EXPECT_EQ(k.registered(), c.registered);
        bool asked = false;
        for (const Call& call : newCalls()) asked = asked || !call.release;
        EXPECT_EQ(asked, c.registered) << "the system is asked only for what it may give";
    }
}

// The system reports a held combination once; a system that ignores the no-repeat flag (Wine)
// reports it with every repeat of its key, which must not toggle the lock back and forth.
TEST_F(HotKeyComponent, AHeldCombinationRaisesOnHotKeyOnceUntilItsKeyIsLetGo) {
    TfisHotKey k(hotKeys, "fisHotKey1");
    int raised = 0;
    k.OnHotKey = [&](TfisHotKey&) { ++raised; };
    k.setKey(0xC049);
    const auto timersRunning = [&] { return headless.backend.runningTimers(); };
    EXPECT_EQ(timersRunning(), 0) << "nothing runs while no key is held";

    ASSERT_TRUE(hotKeys.hold({3, 0x49}));
    for (int i = 0; i < 3; ++i) {
        hotKeys.repeat({3, 0x49});
        headless.backend.advance(30);
    }
    EXPECT_EQ(raised, 1);

    hotKeys.letGo(0x49);
    headless.backend.advance(TfisHotKey::kKeyUpPollMs);
    EXPECT_EQ(timersRunning(), 0) << "the key was seen up";
    ASSERT_TRUE(hotKeys.hold({3, 0x49}));
    EXPECT_EQ(raised, 2) << "pressed again";
    hotKeys.letGo(0x49);
    headless.backend.advance(TfisHotKey::kKeyUpPollMs);

    // Let go and pressed again before the poll saw the key up (the program was busy): the
    // second press counts, its key being up by the time it is handled.
    ASSERT_TRUE(hotKeys.hold({3, 0x49}));
    hotKeys.letGo(0x49);
    hotKeys.press({3, 0x49});
    EXPECT_EQ(raised, 4) << "a press the poll had not seen the key up before";
    headless.backend.advance(TfisHotKey::kKeyUpPollMs);

    // A press whose key is up by the time it is handled: every next one is a press too.
    hotKeys.press({3, 0x49});
    hotKeys.press({3, 0x49});
    EXPECT_EQ(raised, 6);
    EXPECT_EQ(timersRunning(), 0);

    // A new key forgets the held one.
    hotKeys.hold({3, 0x49});
    k.setKey(0xC04A);
    EXPECT_EQ(timersRunning(), 0);
    hotKeys.hold({3, 0x4A});
    EXPECT_EQ(raised, 8);
}

}  // namespace
}  // namespace veltrum::test
