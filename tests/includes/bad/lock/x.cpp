#include "ui/form.h"
#include "app/program.h"
