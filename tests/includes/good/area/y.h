#include "shared/g.h"
#include "lock/l.h"
