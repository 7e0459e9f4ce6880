#include "lock/lock_engine.h"
