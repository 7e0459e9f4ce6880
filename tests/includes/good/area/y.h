#include "notices/n.h"
#include "lock/l.h"
