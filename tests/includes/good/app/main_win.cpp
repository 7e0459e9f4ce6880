#include <windows.h>
#include "platform/win32/x.h"
