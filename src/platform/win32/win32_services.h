// The desktop services implemented with the Windows API (wide calls, no framework): one class
// per service, built together by the program entry.
#pragma once

#include "platform/desktop.h"
#include "platform/win32/win32_capture.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_instances.h"
#include "platform/win32/win32_screens.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/win32_window_list.h"

namespace veltrum::win32 {

struct Win32Services {
    Win32Screens screens;
    Win32Windows windows;
    Win32Shell shell;
    Win32Files files;
    Win32Instances instances;
    Win32Capture capture;
    Win32WindowList windowList;
    Win32Icons icons;
    Win32FolderView folders;

    Desktop desktop() {
        return Desktop{screens,  windows,    shell, files,  instances,
                       capture,  windowList, icons, folders};
    }
};

}  // namespace veltrum::win32
