// Resource identifiers shared by the resource script and the C++ code.
#pragma once

#define IDI_APP 1  // the application icon (a padlock)
