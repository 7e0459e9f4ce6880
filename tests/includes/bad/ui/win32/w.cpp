#include <windows.h>
#include "area/y.h"
