// One running copy per executable path, over a named mutex and a small shared section.
#pragma once

#include <windows.h>

#include "platform/desktop.h"

namespace veltrum::win32 {

class Win32Instances : public InstanceGuard {
public:
    Win32Instances() = default;
    Win32Instances(const Win32Instances&) = delete;
    Win32Instances& operator=(const Win32Instances&) = delete;
    ~Win32Instances() override;

    bool claim(const std::string& exePath) override;
    void publish(WindowHandle w) override;

private:
    HANDLE instanceMutex_ = nullptr;
    HANDLE instanceWindow_ = nullptr;  // a small shared section holding the published window
};

}  // namespace veltrum::win32
