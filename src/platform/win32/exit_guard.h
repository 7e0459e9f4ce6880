// What the process does on its way out, whichever way that is: a crash of the program must never
// leave the user's cursor confined. And where libraries come from.
#pragma once

namespace veltrum::win32 {

// Libraries are loaded from the system folder only, so that a DLL planted beside the exe (in a
// download folder) is never loaded. Called first thing in the entry point.
void loadLibrariesFromSystemFolderOnly();

// An unhandled exception or a fatal error (std::terminate) releases the cursor when this process
// confined it, then goes on as it would have (the previous filter, the system's crash report).
void releaseCursorOnCrash();

// Kept by the screens service: whether this process's clip is on.
void noteCursorConfined(bool confined);
bool cursorConfinedByUs();

}  // namespace veltrum::win32
