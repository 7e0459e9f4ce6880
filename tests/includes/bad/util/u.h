// A utility reaches into the desktop services.
#include "platform/desktop.h"
