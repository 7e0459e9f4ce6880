#include "lock/lock_engine.h"
#include "app/program.h"
