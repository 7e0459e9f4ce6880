#include "platform/win32/text.h"
#include "ui/win32/geometry.h"
