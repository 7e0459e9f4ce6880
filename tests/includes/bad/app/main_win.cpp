#include <windows.h>
#include "platform/x11/x11_screens.h"
