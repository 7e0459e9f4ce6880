#include <windows.h>
#include "platform/desktop.h"
