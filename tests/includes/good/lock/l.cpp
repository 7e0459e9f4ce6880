#include "settings/s.h"
#include "platform/desktop.h"
