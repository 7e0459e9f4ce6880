#include "platform/x11/x11_hot_keys.h"
#include <X11/keysym.h>
