#include "settings/s.h"
#include "ui/form.h"
