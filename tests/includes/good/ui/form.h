// #include <windows.h> belongs in ui/win32/
#include "platform/geometry.h"
