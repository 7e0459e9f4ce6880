// The tour's steps for the window picker and the windows that open it.
#pragma once

#include "e2e/driver.h"

namespace veltrum::e2e {

// Opens the options dialog and the picker over two application windows of the tour's own,
// points one out, chooses it, and closes the dialog; `shot` takes each picture.
void tourPicker(RunningProgram& program, void (*shot)(const wchar_t*));

// Opens the advanced options from the tray menu, adds the program of an application window of
// the tour's own through the picker beside the rule the tour's settings hold, sets the new
// rule to the client area, then every setting below the rules (the edge indicator on, in
// green), and closes the window.
void tourAdvanced(RunningProgram& program, void (*shot)(const wchar_t*));

}  // namespace veltrum::e2e
