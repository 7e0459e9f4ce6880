// Plain C++ only, and other utilities.
#include <functional>
#include "util/v.h"
