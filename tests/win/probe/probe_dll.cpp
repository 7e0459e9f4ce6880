// A library that does nothing, placed beside the test program to see whether the loader takes it
// from there.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
