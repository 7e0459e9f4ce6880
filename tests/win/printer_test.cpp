// The printer and the clock against the system (under Wine): the printer setup dialog's answer,
// and a job through the text channel to a test printer of Wine's PostScript driver, read back
// line by line. Under Wine the print dialog and the driver leave the system folder's common
// controls loaded in the process, where the manifest test's activation context would then find
// them: that test runs before these (the runner takes the files last name first).
#include <gtest/gtest.h>

#include "e2e/test_printer.h"  // windows.h first

#include <atomic>
#include <thread>

#include "platform/win32/handles.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_printer.h"
#include "shortcuts/shortcut_list.h"

namespace veltrum::win32 {
namespace {

using testprinter::printedLines;
using testprinter::TestPrinter;

// Answers the first dialog box this process shows with a button (IDOK or IDCANCEL).
class DialogAnswer {
public:
    explicit DialogAnswer(int button)
        : thread_([this, button] {
              for (int i = 0; i < 200 && !done_; ++i) {
                  HWND box = findDialog();
                  if (box) {
                      PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                      answered_ = true;
                      return;
                  }
                  Sleep(50);
              }
          }) {}
    ~DialogAnswer() {
        done_ = true;
        thread_.join();
    }
    bool answered() const { return answered_; }

private:
    static HWND findDialog() {
        struct Search {
            HWND found = nullptr;
        } s;
        EnumWindows(
            [](HWND h, LPARAM lp) -> BOOL {
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                wchar_t cls[16];
                GetClassNameW(h, cls, 16);
                if (pid == GetCurrentProcessId() && IsWindowVisible(h) &&
                    lstrcmpW(cls, L"#32770") == 0) {
                    reinterpret_cast<Search*>(lp)->found = h;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&s));
        return s.found;
    }

    std::atomic<bool> done_{false};
    std::atomic<bool> answered_{false};
    std::thread thread_;
};

TEST(PrinterWin, TheShortcutListReachesThePrinterLineByLine) {
    TestPrinter test;
    ASSERT_TRUE(test.ready()) << "test printer, error " << GetLastError();
    Win32Printer printer;
    const std::vector<std::string> lines =
        shortcutListLines("15.12.2026", "10:20:30", "Ctrl+Alt+I", "");
    ASSERT_TRUE(printLines(printer, lines, kShortcutListPoints));
    EXPECT_EQ(printedLines(test.job()), lines);
}

TEST(PrinterWin, TheSetupDialogsAnswer) {
    TestPrinter test;
    ASSERT_TRUE(test.ready()) << "test printer, error " << GetLastError();
    Win32Printer printer;
    {
        DialogAnswer cancel(IDCANCEL);
        EXPECT_FALSE(printer.setup(0));
        EXPECT_TRUE(cancel.answered());
    }
    {
        DialogAnswer ok(IDOK);
        EXPECT_TRUE(printer.setup(0));
        EXPECT_TRUE(ok.answered());
    }
    // The job goes to the printer chosen.
    auto job = printer.openTextJob(12);
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->writeLine("  None : Lock User Defined Area "));
    EXPECT_TRUE(job->close());
    EXPECT_EQ(printedLines(test.job()),
              (std::vector<std::string>{"  None : Lock User Defined Area "}));
}

TEST(ClockWin, TodayAndNowInTheUsersFormats) {
    Win32Clock clock;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string date = clock.shortDate();
    EXPECT_NE(date.find(std::to_string(now.wYear % 100)), std::string::npos) << date;
    const std::string time = clock.longTime();
    EXPECT_EQ(std::count(time.begin(), time.end(), ':'), 2) << "with the seconds: " << time;
}

}  // namespace
}  // namespace veltrum::win32
