// The window picker's data: which windows are listed, in which order, what their slots hold, and
// the look-ups of their rows (acceptance, handle text, executable path, state, size probe).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "shared/window_table.h"
#include "support/fake_desktop.h"

namespace veltrum::test {
namespace {

using Info = FakePrograms::Info;

// The titles of the filled slots, in slot order.
std::vector<std::string> listedTitles(const WindowTable& t) {
    std::vector<std::string> titles;
    for (int i = 0; i < t.listed(); ++i) {
        if (t.slots[i].filled()) titles.push_back(t.slots[i].title);
    }
    return titles;
}

TEST(WindowTable, VisibleWindowsInTheOrderOfTheirKeys) {
    FakeDesktop desk;
    auto& p = desk.programs;
    p.addWindow({0, 0, 100, 100}, {.title = "zebra notes"});
    p.addWindow({0, 0, 100, 100}, {.title = "Hidden one"}, false);
    p.addWindow({0, 0, 100, 100}, {.title = "Apple"});
    p.addWindow({0, 0, 100, 100}, {.title = "42 answers"});
    p.addWindow({0, 0, 100, 100}, {.title = "(draft) report"});
    p.addWindow({0, 0, 100, 100}, {.title = "banana"});
    p.addWindow({0, 0, 100, 100}, {.title = ""});
    p.addWindow({0, 0, 100, 100}, {.title = "*starred*"});
    p.addWindow({0, 0, 100, 100}, {.title = "Cloaked", .cloaked = true});  // kept from sight

    const WindowTable t = collectWindows(p, desk);
    EXPECT_EQ(t.EnumCount, 7);
    // Punctuation before digits before letters, letter case ignored; "(" is not part of a key,
    // so "(draft) report" is keyed "draft)report".
    EXPECT_EQ(listedTitles(t), (std::vector<std::string>{"*starred*", "42 answers", "Apple",
                                                         "banana", "(draft) report", "Empty",
                                                         "zebra notes"}));
}

TEST(WindowTable, SlotHoldsClassHandleProcessAndTheFullTitle) {
    FakeDesktop desk;
    auto& p = desk.programs;
    // The title is longer than a key and holds "=", "," and "(", which its key or its sorting text
    // loses. Finding it whole in the slot shows that it is read from the window and not rebuilt
    // from the enumerated entry.
    const std::string longTitle = "A title, with = signs (and) ~more~ than twenty characters";
    const WindowHandle w =
        p.addWindow({0, 0, 300, 200}, {.title = longTitle, .className = "Notepad", .pid = 77});
    const WindowHandle untitled = p.addWindow({0, 0, 300, 200}, {.title = "", .className = ""});
    const WindowTable t = collectWindows(p, desk);
    ASSERT_EQ(t.EnumCount, 2);
    EXPECT_EQ(t.slots[0].title, longTitle);
    EXPECT_EQ(t.slots[0].className, "Notepad");
    EXPECT_EQ(t.slots[0].handleText, std::to_string(w));
    EXPECT_EQ(t.slots[0].processText, "77");
    EXPECT_EQ(t.slots[1].title, "Empty");
    EXPECT_EQ(t.slots[1].className, "Empty");
    EXPECT_EQ(t.slots[1].handleText, std::to_string(untitled));
    // Slots past the last window stay unfilled, with no placeholder: "Empty" marks a window
    // without a title, an empty string a slot without a window.
    EXPECT_FALSE(t.slots[2].filled());
    EXPECT_EQ(t.slots[2].title, "");
}

TEST(WindowTable, KeysOfTitles) {
    // A key is the first 20 characters of the title with "," and "=" dropped, the two marks that
    // set entries apart in EnumText ("key=handle, "). Characters are counted, not bytes: the last
    // title has 21 Chinese characters and loses one, while 20 bytes of UTF-8, at three bytes each,
    // would end inside the seventh.
    const struct {
        std::string title;
        std::string key;
    } cases[] = {
        {"Exactly twenty chars", "Exactly twenty chars"},
        {"Exactly twenty chars and more", "Exactly twenty chars"},
        {"a,b=c", "abc"},
        {"记事本 - 无标题", "记事本 - 无标题"},
        {"一二三四五六七八九十一二三四五六七八九十廿", "一二三四五六七八九十一二三四五六七八九十"},
    };
    for (const auto& c : cases) EXPECT_EQ(titleKey(c.title), c.key) << c.title;
}

TEST(WindowTable, FilterKeepsOnlyTheCharactersFromCloseParenthesisToCloseBrace) {
    // The range runs from ")" (0x29) to "}" (0x7D), so the space (0x20), "(" (0x28), "~" (0x7E)
    // and everything outside ASCII go, while "=" and "," stay. "(x)~y}z{" thus loses its first and
    // fourth characters. titleKey keeps Chinese text that this filter removes, so such a title has
    // a key of its own and still sorts as if it were empty.
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"Hello World", "HelloWorld"},
        {"(x)~y}z{", "x)y}z{"},
        {"\x01\t\"'!#$%&\x7F", ""},
        {"Café Über", "Cafber"},
        {"微信=123, ", "=123,"},
    };
    for (const auto& c : cases) EXPECT_EQ(filterKeyText(c.text), c.kept) << c.text;
}

// Two windows with the same key: the one whose handle text sorts first comes first.
TEST(WindowTable, SameKeysAreOrderedByTheTextOfTheirHandles) {
    const struct {
        std::string first, second;  // titles, the first window added first
        // True when the window added first is expected in slot 0. "Report for the year " is
        // exactly 20 characters, so the year is cut off and the handles decide. That row therefore
        // needs the first handle to sort first as text: 99 followed by 117 would turn it round,
        // because "1" comes before "9".
        bool firstListedFirst;
    } cases[] = {
        // Differ only after the 20th character: the same key.
        {"Report for the year 2025", "Report for the year 2026", true},
        // Chinese titles have empty keys: "=handle" sorts before any letter or digit.
        {"记事本", "Zeta", true},
        {"Zeta", "记事本", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        FakeDesktop desk;
        desk.programs.addWindow({0, 0, 100, 100}, {.title = c.first});
        desk.programs.addWindow({0, 0, 100, 100}, {.title = c.second});
        const WindowTable t = collectWindows(desk.programs, desk);
        ASSERT_EQ(t.EnumCount, 2);
        EXPECT_EQ(t.slots[0].title, c.firstListedFirst ? c.first : c.second);
    }
}

TEST(WindowTable, HandleHundredBeforeNinetyNineWithTheSameKey) {
    FakeDesktop desk;
    WindowEnumeration e;
    const WindowHandle a = desk.programs.addWindow({0, 0, 100, 100}, {.title = "Same"});
    const WindowHandle b = desk.programs.addWindow({0, 0, 100, 100}, {.title = "Same"});
    // The entries as the enumeration writes them, with handles 99 and 100 standing for the two
    // windows: the order compares the digits as text.
    const std::vector<std::string> sorted = [&] {
        std::vector<std::string> v{"Same=99", "Same=100"};
        std::sort(v.begin(), v.end(), [](const std::string& x, const std::string& y) {
            return compareSortKeys(x, y) < 0;
        });
        return v;
    }();
    EXPECT_EQ(sorted, (std::vector<std::string>{"Same=100", "Same=99"}));
    collectWindow(a, desk.programs, desk, e);
    collectWindow(b, desk.programs, desk, e);
    // collectWindow appends one "key=handle, " entry per call, in call order and with the
    // separator after the last entry as well; sorting comes later, in sortWindowTable.
    EXPECT_EQ(e.EnumText, "Same=" + std::to_string(a) + ", Same=" + std::to_string(b) + ", ");
}

TEST(WindowTable, AWindowThatHidesBeforeTheOrderLeavesItsSlotEmpty) {
    FakeDesktop desk;
    auto& p = desk.programs;
    p.addWindow({0, 0, 100, 100}, {.title = "Alpha"});
    const WindowHandle b = p.addWindow({0, 0, 100, 100}, {.title = "Beta"});
    p.addWindow({0, 0, 100, 100}, {.title = "Gamma"});
    WindowEnumeration e;
    // The two steps are called one by one here because the window has to vanish between them;
    // collectWindows gives no such opening.
    for (const WindowHandle w : p.topLevelWindows()) collectWindow(w, p, desk, e);
    desk.showWindow(b, false);
    const WindowTable t = sortWindowTable(e, p, desk);
    // The count comes from the enumeration and stays 3. Beta keeps its place in the order as an
    // unfilled slot, and Gamma is not moved up to slot 1, so readers must test filled() on each
    // slot below listed().
    EXPECT_EQ(t.EnumCount, 3);
    EXPECT_EQ(t.slots[0].title, "Alpha");
    EXPECT_FALSE(t.slots[1].filled());
    EXPECT_EQ(t.slots[1].title, "");
    EXPECT_EQ(t.slots[2].title, "Gamma");
}

TEST(WindowTable, MoreWindowsThanSlotsListsTheFirst501OfTheOrder) {
    FakeDesktop desk;
    for (int i = 0; i < 600; ++i) {
        char title[16];
        // Titles count down, from "Window 599" at i = 0 to "Window 000" at i = 599, so the order
        // of adding is the reverse of the expected one. Padding to three digits makes text order
        // agree with number order.
        std::snprintf(title, sizeof title, "Window %03d", 599 - i);
        desk.programs.addWindow({0, 0, 100, 100}, {.title = title});
    }
    const WindowTable t = collectWindows(desk.programs, desk);
    EXPECT_EQ(t.EnumCount, 600);
    // listed() stops at the number of slots while EnumCount does not. A loop over the slots has to
    // be bounded by listed(): with 600 windows, EnumCount would lead it past slots[500], the last
    // one.
    EXPECT_EQ(t.listed(), kWindowSlots);
    EXPECT_EQ(t.slots[0].title, "Window 000");
    EXPECT_EQ(t.slots[500].title, "Window 500");
}

TEST(WindowTable, NoVisibleWindowListsNothing) {
    FakeDesktop desk;
    desk.programs.addWindow({0, 0, 100, 100}, {.title = "Hidden"}, false);
    const WindowTable t = collectWindows(desk.programs, desk);
    EXPECT_EQ(t.EnumCount, 0);
    EXPECT_TRUE(listedTitles(t).empty());
}

TEST(AcceptWindow, DropsSystemWindowsSmallOnesAndOurOwn) {
    const struct {
        // The program's name refuses a title wherever it stands and in any letter case. "Start" is
        // refused, but not every title that begins with it: "Start menu" is accepted.
        std::string title;
        std::string className;
        // Width and height must each be at least 20: {20, 20} passes, 19 on either side fails. {0,
        // 0}, which probeWindow returns when the system offers no probe, fails in the same way, so
        // without the probe no window is accepted.
        Size probe;
        bool own;
        bool accepted;
    } cases[] = {
        {"Editor", "AppWindow", {20, 20}, false, true},
        {"Editor", "AppWindow", {19, 300}, false, false},
        {"Editor", "AppWindow", {300, 19}, false, false},
        {"Editor", "AppWindow", {0, 0}, false, false},
        {"Program Manager", "Progman", {0, 0}, false, false},
        {"Veltrum", "X", {800, 600}, false, false},
        {"Pemberlo-Veltrum", "X", {800, 600}, false, false},
        {"my veltrum notes", "X", {800, 600}, false, false},
        {"About VELTRUM", "X", {800, 600}, false, false},
        {"VeLtRuM", "X", {800, 600}, false, false},
        {"Orvane - Display", "X", {800, 600}, false, false},
        {"Start", "X", {800, 600}, false, false},
        {"StartForm", "X", {800, 600}, false, false},
        {"Preview-105202", "X", {800, 600}, false, false},
        {"Start menu", "X", {800, 600}, false, true},
        {"Empty", "Shell_TrayWnd", {1920, 40}, false, false},
        {"Empty", "SomeClass", {300, 300}, false, true},
        // Our own windows are captioned in Chinese: dropped by their process.
        {"Nardeko工具", "VeltrumForm", {577, 533}, true, false},
        {"Nardeko工具", "OtherApp", {577, 533}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AcceptWindow(c.title, c.className, c.probe, c.own), c.accepted)
            << c.title << " / " << c.className << " " << c.probe << (c.own ? " own" : "");
    }
}

TEST(ParseHandleText, DigitsToAHandle) {
    const struct {
        std::string text;
        // Nothing and 0 are different answers. In these rows, text that is empty or ends in a
        // non-digit gives nothing, while text ending in a digit gives a handle even when it is
        // malformed or out of range: "12a4", "-5" and 4294967296 (2 to the power 32) all give 0. A
        // returned handle therefore does not prove that the text was a proper number.
        std::optional<WindowHandle> handle;
    } cases[] = {
        {"0", 0u},
        {"99", 99u},
        {"65538", 65538u},
        {"123456", 123456u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},  // wraps at 32 bits
        {"-5", 0u},
        {"-2147483648", 0u},
        {"12a4", 0u},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"123a", std::nullopt},
        {"12 ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseHandleText(c.text), c.handle) << '"' << c.text << '"';
}

TEST(WindowProcessPath, ThePathOfTheOwningProcessOrNothing) {
    FakeDesktop desk;
    auto& p = desk.programs;
    p.processPaths[77] = "C:\\Tools\\editor.exe";
    const WindowHandle known = p.addWindow({0, 0, 100, 100}, {.title = "A", .pid = 77});
    const WindowHandle locked = p.addWindow({0, 0, 100, 100}, {.title = "B", .pid = 78});
    // It shares process 77, whose path is known, so the empty answer below comes from the window
    // being closed and not from a missing path.
    const WindowHandle gone = p.addWindow({0, 0, 100, 100}, {.title = "C", .pid = 77});
    desk.closeWindow(gone);

    EXPECT_EQ(windowProcessPath(known, p, desk), "C:\\Tools\\editor.exe");
    EXPECT_EQ(windowProcessPath(locked, p, desk), "");
    p.processesOpened.clear();
    EXPECT_EQ(windowProcessPath(gone, p, desk), "");
    EXPECT_TRUE(p.processesOpened.empty()) << "no process is touched for a dead handle";
}

// A Store app: its frame (owned by the frame host) listed by the app's title, with the path of
// the app whose content it holds; its content's own window never listed; a frame left without
// content (the app minimised: its content moved out and cloaked) is the frame host's.
TEST(WindowProcessPath, AStoreAppsFrameIsTheAppsProgram) {
    FakeDesktop desk;
    auto& p = desk.programs;
    const std::string host = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
    const std::string calculator = "C:\\Program Files\\WindowsApps\\Calc_8w\\CalculatorApp.exe";
    p.processPaths[50] = host;
    p.processPaths[60] = calculator;
    const Info frameInfo{.title = "Calculator", .className = "ApplicationFrameWindow", .pid = 50};
    const WindowHandle frame = p.addWindow({0, 0, 400, 600}, frameInfo);
    // The frame's path is found through this child: its parent is the frame, its class is the one
    // looked for, and its process, 60, is the app's, while the frame itself belongs to process 50.
    const WindowHandle content = p.addWindow(
        {8, 31, 392, 592},
        {.title = "Calculator", .className = "Windows.UI.Core.CoreWindow", .pid = 60, .parent = frame});
    // A frame of another class with a child of that class is not a Store app's frame.
    const WindowHandle other = p.addWindow({0, 0, 400, 600}, {.title = "Editor", .pid = 50});
    p.addWindow({8, 31, 392, 592}, {.className = "Windows.UI.Core.CoreWindow", .pid = 60, .parent = other});

    EXPECT_EQ(listedTitles(collectWindows(p, desk)), (std::vector<std::string>{"Calculator", "Editor"}));
    EXPECT_EQ(windowProcessPath(frame, p, desk), calculator);
    EXPECT_EQ(windowProcessPath(other, p, desk), host);

    // Clearing the parent turns the content into a top-level window, which would be listed as a
    // second "Calculator"; the cloaking set next is what keeps it out.
    p.info(content).parent = 0;
    p.info(content).cloaked = true;
    EXPECT_EQ(listedTitles(collectWindows(p, desk)), (std::vector<std::string>{"Calculator", "Editor"}))
        << "the content moved out of its frame is kept from sight";
    EXPECT_EQ(windowProcessPath(frame, p, desk), host);

    // The content is put back in its frame first, so that its closing is the only difference from
    // the case that gave the app's path.
    p.info(content).parent = frame;
    p.info(content).cloaked = false;
    desk.closeWindow(content);
    EXPECT_EQ(windowProcessPath(frame, p, desk), host) << "the app ended: the frame stays the host's";
}

TEST(WindowStateText, StateAndRectangle) {
    const struct {
        ShowState state;
        Rect rect;
        // The four numbers are the edges, not a size: {10, 20, 810, 620} is 800 by 600. A
        // minimized window's text omits them, as its rectangle is only the place where it is
        // parked off screen.
        std::string text;
    } cases[] = {
        {ShowState::Normal, {10, 20, 810, 620}, "Normal ( 10, 20, 810, 620 )"},
        {ShowState::Maximized, {-8, -8, 1928, 1048}, "Maximized ( -8, -8, 1928, 1048 )"},
        {ShowState::Minimized, {-32000, -32000, -31840, -31972}, "Minimized"},
    };
    for (const auto& c : cases) {
        FakeDesktop desk;
        const WindowHandle w = desk.programs.addWindow(c.rect, {.title = "W", .state = c.state});
        EXPECT_EQ(windowStateText(w, desk.programs, desk), c.text);
    }
}

TEST(ProbeWindow, TheWindowsSizeWhenTheSystemOffersTheProbe) {
    FakeDesktop desk;
    const WindowHandle w = desk.programs.addWindow({100, 50, 900, 650}, {.title = "W"});
    EXPECT_EQ(probeWindow(w, desk.programs, desk), (Size{800, 600}));
    desk.programs.probeAvailable = false;
    EXPECT_EQ(probeWindow(w, desk.programs, desk), (Size{0, 0}));
}

}  // namespace
}  // namespace veltrum::test
