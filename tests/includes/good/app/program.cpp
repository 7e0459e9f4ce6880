#include "app/program.h"
#include "area/y.h"
