#include "settings/s.h"
#include "ui/form.h"
#include "platform/desktop.h"
