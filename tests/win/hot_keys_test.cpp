// System-wide shortcuts against the real system (under Wine): RegisterHotKey on each component's
// own window, a chord typed through SendInput reaching the component's event, and a combination
// that someone else holds being refused.
#include <gtest/gtest.h>

#include "platform/win32/win32_hot_keys.h"
#include "platform/win32/win32_key_names.h"
#include "shortcuts/hot_key.h"
#include "shortcuts/shortcut.h"
#include "win/ui_test_support.h"

namespace veltrum::win32 {
namespace {

using ui::win32::test::pressKeys;
using ui::win32::test::waitUntil;
using ui::win32::test::Win32App;

constexpr TShortCut kCtrlAltI = 0xC049;

TEST(HotKeysWin, AChordRaisesOnHotKeyOnTheUserInterfaceThread) {
    Win32App app;
    Win32HotKeys hotKeys;
    TfisHotKey key(hotKeys, "fisHotKey1");
    int raised = 0;
    DWORD thread = 0;
    key.OnHotKey = [&](TfisHotKey& sender) {
        EXPECT_EQ(&sender, &key);
        ++raised;
        thread = GetCurrentThreadId();
    };
    key.setKey(kCtrlAltI);
    ASSERT_TRUE(key.registered());

    pressKeys({VK_CONTROL, VK_MENU, 'I'});
    EXPECT_TRUE(waitUntil(app.backend, [&] { return raised == 1; })) << raised;
    EXPECT_EQ(thread, GetCurrentThreadId());

    // Another combination, and the released one, reach nothing.
    pressKeys({VK_CONTROL, VK_MENU, 'J'});
    key.setEnabled(false);
    pressKeys({VK_CONTROL, VK_MENU, 'I'});
    ui::win32::test::settle(app.backend, 300);
    EXPECT_EQ(raised, 1);

    key.setEnabled(true);
    pressKeys({VK_CONTROL, VK_MENU, 'I'});
    EXPECT_TRUE(waitUntil(app.backend, [&] { return raised == 2; })) << raised;
}

// Wine reports every repeat of a held combination, the no-repeat flag or not (Windows reports
// it once): the component tells a repeat from a press by the key's state.
TEST(HotKeysWin, AHeldChordRaisesOnHotKeyOnceUntilItsKeyIsLetGo) {
    Win32App app;
    Win32HotKeys hotKeys;
    TfisHotKey key(hotKeys, "fisHotKey1");
    int raised = 0;
    key.OnHotKey = [&](TfisHotKey&) { ++raised; };
    key.setKey(kCtrlAltI);
    ASSERT_TRUE(key.registered());
    using ui::win32::test::sendKey;

    sendKey(VK_CONTROL, false);
    sendKey(VK_MENU, false);
    for (int i = 0; i < 4; ++i) sendKey('I', false);  // the keyboard's repeats
    EXPECT_TRUE(waitUntil(app.backend, [&] { return raised == 1; })) << raised;
    ui::win32::test::settle(app.backend, 300);
    EXPECT_EQ(raised, 1) << "the repeats are not presses";

    sendKey('I', true);
    ui::win32::test::settle(app.backend, 200);
    sendKey('I', false);
    EXPECT_TRUE(waitUntil(app.backend, [&] { return raised == 2; })) << raised;
    sendKey('I', true);
    sendKey(VK_MENU, true);
    sendKey(VK_CONTROL, true);
}

TEST(HotKeysWin, ACombinationHeldElsewhereIsRefusedUntilItIsFree) {
    Win32App app;
    // Someone else's window holds Ctrl+Alt+I.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(RegisterHotKey(other, 7, MOD_CONTROL | MOD_ALT, 'I'));

    Win32HotKeys hotKeys;
    TfisHotKey first(hotKeys, "first"), second(hotKeys, "second");
    first.setKey(kCtrlAltI);
    EXPECT_FALSE(first.registered());

    UnregisterHotKey(other, 7);
    DestroyWindow(other);
    first.setEnabled(true);  // tries again
    EXPECT_TRUE(first.registered());
    second.setKey(kCtrlAltI);
    EXPECT_FALSE(second.registered()) << "the first component holds it";

    // Destroying the holder frees the combination for a registration by another window.
    {
        TfisHotKey third(hotKeys, "third");
        third.setKey(0x4049);
        EXPECT_TRUE(third.registered());
    }
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(RegisterHotKey(probe, 1, MOD_CONTROL, 'I')) << "released with its component";
    UnregisterHotKey(probe, 1);
    DestroyWindow(probe);
}

TEST(HotKeysWin, EachComponentRegistersOnItsOwnWindow) {
    Win32App app;
    Win32HotKeys hotKeys;
    TfisHotKey a(hotKeys, "a"), b(hotKeys, "b");
    int raisedA = 0, raisedB = 0;
    a.OnHotKey = [&](TfisHotKey&) { ++raisedA; };
    b.OnHotKey = [&](TfisHotKey&) { ++raisedB; };
    a.setKey(0xC04B);  // Ctrl+Alt+K
    b.setKey(0xC04C);  // Ctrl+Alt+L
    ASSERT_TRUE(a.registered() && b.registered()) << "both use identifier 0, on two windows";
    pressKeys({VK_CONTROL, VK_MENU, 'L'});
    EXPECT_TRUE(waitUntil(app.backend, [&] { return raisedB == 1; }));
    EXPECT_EQ(raisedA, 0);
}

TEST(HotKeysWin, KeyZeroWithoutModifiersGoesToTheSystemLikeAnyOther) {
    Win32App app;
    Win32HotKeys hotKeys;
    TfisHotKey a(hotKeys, "a"), b(hotKeys, "b");
    a.loaded();
    b.loaded();
    // The system takes it, and gives it to one holder only, as any other combination.
    EXPECT_TRUE(a.registered());
    EXPECT_FALSE(b.registered());
}

TEST(KeyNamesWin, TheSystemNamesTheKeysOutsideTheProgramsTable) {
    Win32KeyNames names;
    EXPECT_FALSE(names.keyName(VK_OEM_1).empty());
    EXPECT_FALSE(names.keyName(VK_MULTIPLY).empty());
    EXPECT_EQ(names.keyName(0xFF), "") << "a key without a scan code has no name";
    // A shortcut on such a key reads back through its text.
    const std::string text = formatShortcut(0x40BA, names);
    EXPECT_EQ(text, "Ctrl+" + names.keyName(VK_OEM_1));
    EXPECT_EQ(parseShortcut(text, names), 0x40BA);
}

}  // namespace
}  // namespace veltrum::win32
