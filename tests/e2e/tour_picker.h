// The tour's steps for the window picker.
#pragma once

#include "e2e/driver.h"

namespace veltrum::e2e {

// Opens the options dialog and the picker over two application windows of the tour's own,
// points one out, chooses it, and closes the dialog; `shot` takes each picture.
void tourPicker(RunningProgram& program, void (*shot)(const wchar_t*));

}  // namespace veltrum::e2e
