#include <windows.h>
#include "settings/settings_files.h"
