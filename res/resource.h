// Resource identifiers shared by the resource script and the C++ code.
#pragma once

#define IDI_APP 1  // the application icon (a padlock)
#define IDI_LOCKED 2  // the tray icon while a lock is on (the padlock with a red body)
