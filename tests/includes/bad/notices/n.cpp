#include <ShellApi.h>
#include "platform/win32/text.h"
