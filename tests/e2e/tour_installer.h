// The tour's steps for the installer: its screens, then the uninstaller's.
#pragma once

namespace veltrum::e2e {

// Runs dist\Veltrum-<version>-setup.exe through its pages (a real installation into the tour's
// Wine prefix, "Run Veltrum now" unticked, so no settings are made), then the uninstaller, so
// the prefix is left as it was; `shot` takes each picture. Nothing when the installer is not
// built.
void tourInstaller(void (*shot)(const wchar_t*));

}  // namespace veltrum::e2e
