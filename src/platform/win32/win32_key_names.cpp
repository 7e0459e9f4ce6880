#include "platform/win32/win32_key_names.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace veltrum::win32 {

std::string Win32KeyNames::keyName(unsigned virtualKey) {
    // The key's scan code, then the layout's name for it; a key without a scan code has none.
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    if (scan == 0) return {};
    wchar_t name[256];
    const int n = GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 256);
    return n > 0 ? toUtf8(std::wstring_view(name, static_cast<size_t>(n))) : std::string();
}

}  // namespace veltrum::win32
