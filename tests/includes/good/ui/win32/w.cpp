#include <commctrl.h>
#include "platform/win32/x.h"
