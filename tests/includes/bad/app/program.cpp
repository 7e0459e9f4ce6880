#include "app/program.h"
#include "ui/win32/win32_backend.h"
