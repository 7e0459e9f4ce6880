// The desktop services implemented with the Windows API (wide calls, no framework): one class
// per service, built together by the program entry.
#pragma once

#include "platform/desktop.h"
#include "platform/win32/win32_capture.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_display_devices.h"
#include "platform/win32/win32_file_versions.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_hot_keys.h"
#include "platform/win32/win32_instances.h"
#include "platform/win32/win32_internet.h"
#include "platform/win32/win32_key_names.h"
#include "platform/win32/win32_key_watch.h"
#include "platform/win32/win32_printer.h"
#include "platform/win32/win32_screens.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/win32_window_events.h"
#include "platform/win32/win32_window_list.h"

namespace veltrum::win32 {

struct Win32Services {
    Win32Screens screens;
    Win32Windows windows;
    Win32Shell shell;
    Win32Files files;
    Win32Instances instances;
    Win32Capture capture;
    Win32HotKeys hotKeys;
    Win32KeyNames keyNames;
    Win32KeyWatch keyWatch;
    Win32Printer printer;
    Win32Clock clock;
    Win32DisplayDevices displays;
    Win32FileVersions versions;
    Win32Internet internet;
    Win32WindowList windowList;
    Win32Icons icons;
    Win32FolderView folders;
    Win32WindowEvents windowEvents;

    Desktop desktop() {
        return {
            .screens = screens,
            .windows = windows,
            .shell = shell,
            .files = files,
            .instances = instances,
            .capture = capture,
            .hotKeys = hotKeys,
            .keyNames = keyNames,
            .keyWatch = keyWatch,
            .printer = printer,
            .clock = clock,
            .displays = displays,
            .versions = versions,
            .internet = internet,
            .windowList = windowList,
            .icons = icons,
            .folders = folders,
            .windowEvents = windowEvents,
        };
    }
};

}  // namespace veltrum::win32
