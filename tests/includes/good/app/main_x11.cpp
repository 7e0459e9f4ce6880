#include <X11/Xlib.h>
#include "platform/x11/s.h"
