#include "ui/form.h"
#include "notices/n.h"
