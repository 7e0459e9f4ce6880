#include "picker/v.h"
#include "area/y.h"
