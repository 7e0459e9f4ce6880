#include <optional>
#include "platform/geometry.h"
