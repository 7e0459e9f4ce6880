#include <X11/Xlib.h>
#include <windows.h>
#include "platform/win32/text.h"
#include "platform/desktop.h"
