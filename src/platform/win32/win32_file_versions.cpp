#include "platform/win32/win32_file_versions.h"

#include <windows.h>

#include <vector>

#include "platform/win32/system_library.h"
#include "platform/win32/text.h"

namespace veltrum::win32 {

namespace {

struct VersionApi {
    decltype(&GetFileVersionInfoSizeW) infoSize;
    decltype(&GetFileVersionInfoW) info;
    decltype(&VerQueryValueW) query;
};

const VersionApi& versionApi() {
    static const VersionApi api = [] {
        static const SystemLibrary library(L"version.dll");
        return VersionApi{
            library.function<decltype(&GetFileVersionInfoSizeW)>("GetFileVersionInfoSizeW"),
            library.function<decltype(&GetFileVersionInfoW)>("GetFileVersionInfoW"),
            library.function<decltype(&VerQueryValueW)>("VerQueryValueW")};
    }();
    return api;
}

}  // namespace

std::optional<FileVersion> Win32FileVersions::fileVersion(const std::string& path) {
    const VersionApi& api = versionApi();
    if (!api.infoSize || !api.info || !api.query) return std::nullopt;
    const std::wstring file = toWide(path);
    DWORD ignored = 0;
    const DWORD size = api.infoSize(file.c_str(), &ignored);
    if (size == 0) return std::nullopt;  // no version block: nothing to read
    std::vector<BYTE> block(size);
    if (!api.info(file.c_str(), 0, size, block.data())) return std::nullopt;
    void* root = nullptr;
    UINT length = 0;
    if (!api.query(block.data(), L"\\", &root, &length) || root == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(root);
    if (info->dwSignature != 0xFEEF04BD) return std::nullopt;
    return FileVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                       HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS)};
}

}  // namespace veltrum::win32
