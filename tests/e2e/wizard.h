// The installer's and the uninstaller's wizard as a user goes through it: its window, its pages,
// its default button (Next, Install, Finish, Close).
#pragma once

#include <windows.h>

#include <string>

namespace veltrum::e2e {

// Starts a program (the setup, the uninstaller) and leaves it running; false when it did not start.
bool startDetached(const std::wstring& exe);
// The wizard's window, waited for (the uninstaller runs from a copy of itself: found by its
// caption, to which a page may add a blank); nullptr when it did not show within 20 s.
HWND wizardWindow(const std::wstring& caption);
// Waits for the page whose title is `title` and for its default button to be enabled; false
// (with the page named on stderr) when it did not show.
bool waitForPage(HWND wizard, const wchar_t* title);
// Presses the wizard's default button (control 1).
void pressDefault(HWND wizard);

}  // namespace veltrum::e2e
