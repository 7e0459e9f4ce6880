#include <optional>
#include "platform/geometry.h"
#include "util/u.h"
