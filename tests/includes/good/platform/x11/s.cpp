#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include "platform/desktop.h"
