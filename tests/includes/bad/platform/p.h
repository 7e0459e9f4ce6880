#include <string>
#include "ui/types.h"
