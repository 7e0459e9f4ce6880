#include "platform/win32/win32_dwm.h"

#include <dwmapi.h>

#include "platform/win32/system_library.h"

namespace veltrum::win32 {
namespace {

using GetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

// Looked up once; the library stays loaded until the process ends.
GetWindowAttribute getWindowAttribute() {
    static const SystemLibrary dwmapi(L"dwmapi.dll");
    static const auto fn = dwmapi.function<GetWindowAttribute>("DwmGetWindowAttribute");
    return fn;
}

}  // namespace

std::optional<RECT> extendedFrameBounds(HWND w) {
    const GetWindowAttribute get = getWindowAttribute();
    RECT r{};
    if (!get || FAILED(get(w, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r))) return std::nullopt;
    if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
    return r;
}

bool isCloaked(HWND w) {
    const GetWindowAttribute get = getWindowAttribute();
    DWORD cloaked = 0;
    return get && SUCCEEDED(get(w, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0;
}

}  // namespace veltrum::win32
