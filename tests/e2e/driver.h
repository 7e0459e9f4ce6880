// Drives the real Veltrum.exe from outside, as a user and the shell would: a copy in a scratch
// program folder, its windows found by its process, the tray icon's callback, the real menu by
// keys (SendInput), and what other programs see: the clip, the files, the registry.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace veltrum::e2e {

// Polls until the condition holds or the time limit passes; true when it held.
bool waitFor(const std::function<bool()>& condition, DWORD limitMs = 5000);

Rect clipRect();
Rect virtualScreen();

// A program folder of its own, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& path() const { return path_; }  // with a trailing backslash
    std::wstring file(const std::wstring& name) const { return path_ + name; }
    // The bytes of a file in the folder; nothing when it is missing.
    std::optional<std::string> read(const std::wstring& name) const;
    void write(const std::wstring& name, const std::string& bytes) const;

private:
    std::wstring path_;
};

// Veltrum.exe beside the driver.
std::wstring builtExecutable();

class RunningProgram {
public:
    // Copies Veltrum.exe (or another build of it) into the folder as Veltrum.exe and starts it
    // there (the current directory elsewhere).
    explicit RunningProgram(const ScratchFolder& folder,
                            const std::wstring& executable = builtExecutable());
    // Takes over a copy started some other way; the process handle is owned from then on.
    RunningProgram(DWORD pid, HANDLE process);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    DWORD pid() const { return pid_; }
    bool running() const;
    // Waits until the program waits for input with nothing left to do.
    bool waitIdle(DWORD limitMs = 10000) const;
    // Waits for the process to end; its exit code, or nothing when it still runs.
    std::optional<DWORD> waitExit(DWORD limitMs = 5000);

    // The hidden window that owns the tray icon; nullptr until it exists.
    HWND trayHost() const;
    // The icon is in the notification area (the shell knows it).
    bool trayIconPresent() const;
    // Removes the icon the way a restarting shell loses it.
    void dropTrayIcon() const;
    // The shell's callback for a left click on the icon, and for the menu key / right click.
    void clickTrayIcon() const;
    // Opens the tray menu and picks the n-th item (counted from 1, separators not counted) with
    // the Down key; n < 0 counts from the end with the Up key.
    bool pickMenuItem(int n) const;
    // Opens the tray menu and leaves it open, the n-th item selected (0: none).
    bool openMenu(int selected = 0) const;
    // Clicks a button of the program that opens a menu and picks the n-th item (counted from 1,
    // separators not counted) with the Down key. The click is posted: the item's handler may
    // open a dialog of its own.
    bool pickFromButtonMenu(HWND button, int n) const;
    // A visible top-level window of the program of this class (e.g. "#32770", a system dialog).
    HWND visibleWindowOfClass(const wchar_t* cls) const;
    // Presses a key (SendInput), for an open menu or a focused window.
    static void key(WORD vk);
    // The first visible top-level window of the program with this caption.
    HWND visibleWindow(const std::wstring& caption) const;
    // Waits for that window; nullptr when it did not show.
    HWND waitWindow(const std::wstring& caption, DWORD limitMs = 10000) const;


private:
    PROCESS_INFORMATION process_{};
    DWORD pid_ = 0;
};

// The tray menu's items as pickMenuItem reaches them: from the top, separators not counted; the
// exit counted from the end (the products item before it shows only while a list is stored).
namespace menu {
inline constexpr int kSelectArea = 1;
inline constexpr int kLock = 2;
inline constexpr int kOptions = 3;
inline constexpr int kShortcuts = 4;
inline constexpr int kAdvanced = 5;
inline constexpr int kStartWithWindows = 6;
inline constexpr int kMonitorDetails = 7;
inline constexpr int kWebSite = 8;
inline constexpr int kAbout = 9;
inline constexpr int kProducts = 10;
inline constexpr int kExit = -1;
}  // namespace menu

// A scratch program folder whose settings say the start-up notices were seen (unless it is a
// first start), and the program started in it: a start goes straight to the tray.
struct QuietProgram {
    explicit QuietProgram(const std::wstring& name, bool firstStart = false);
    // Starts the program (a build of it other than Veltrum.exe when given).
    RunningProgram& start(const std::wstring& executable = builtExecutable());
    // The tray icon is there and the start-up has finished (its files are written).
    bool ready(DWORD limitMs = 20000);
    // What a test reports when the program was not ready: whether it runs, whether its tray
    // host window exists.
    std::string state() const;
    // A file's bytes, "<none>" when it is missing.
    std::string file(const wchar_t* name) const;

    ScratchFolder folder;
    std::unique_ptr<RunningProgram> program;
};

// A child window (control) with this text, e.g. a check box by its caption.
HWND childWithText(HWND parent, const std::wstring& text);
// Mouse input as the user makes it: absolute moves and a button's press and release.
void mouseMove(Point screen);
void mouseButton(bool down);
// A visible top-level window of the process whose top-left corner is at p.
HWND windowAt(DWORD pid, Point topLeft);
// Every top-level window of the process, shown or hidden; those the taskbar would show.
std::vector<HWND> windowsOf(DWORD pid);
std::vector<HWND> taskbarWindows(DWORD pid);
// A key press delivered through the window's message queue.
void postKey(HWND window, WORD vk);
// The toggle shortcut (Ctrl+Alt+I) pressed as one chord (SendInput), to whatever is in front.
void pressToggle();
// Whether Ctrl+Alt+I is free: no copy of the program (an earlier one still ending) holds it.
bool toggleCombinationFree();
// The first visible dialog box (a message box among them) of the process.
HWND dialogBoxOf(DWORD pid);

// A run of the program from the command line, as the caller sees it.
struct Finished {
    DWORD exitCode = STILL_ACTIVE;
    std::string out, err;
    DWORD ms = 0;  // from the start to the exit
};
// Runs the exe with the arguments, its standard output and error caught in pipes, and waits for
// its end.
Finished runCommand(const std::wstring& exe, const std::wstring& args);

// The program's edge indicator, while it shows: its click-through windows of the toolkit's form
// class, one strip per edge.
std::vector<HWND> indicatorWindows(DWORD pid);
// The rectangle those windows enclose, empty when none shows.
Rect outlineOf(const std::vector<HWND>& windows);
// Whether the process has loaded a library of this name (from any folder).
bool hasModule(DWORD pid, const wchar_t* name);

// The whole screen as a 24-bit BMP file.
bool saveScreenshot(const std::wstring& bmpPath);

// The start-with-Windows value, read through the registry; nothing when absent.
std::optional<std::wstring> runValue(const std::wstring& name);
void deleteRunValue(const std::wstring& name);

}  // namespace veltrum::e2e
