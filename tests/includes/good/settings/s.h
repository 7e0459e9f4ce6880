#include <string>
#include "platform/geometry.h"
