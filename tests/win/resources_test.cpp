// The resources of Veltrum.exe as other programs read them: the version block through the version
// API, the icon through LoadImage and DrawIconEx, and the manifest as text and through the loader.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "resource.h"

namespace {

// Veltrum.exe, which the build puts beside this test executable.
std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"Veltrum.exe";
}

std::wstring dotted(DWORD high, DWORD low) {
    return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
           std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

// ---- Version block

class ResourcesVersion : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
        ASSERT_NE(size, 0u) << "no version block in Veltrum.exe, error " << GetLastError();
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, block_.data()))
            << "error " << GetLastError();
    }

    // The bytes of one value, empty when the block has no such value.
    std::vector<std::uint8_t> value(const std::wstring& name) {
        void* data = nullptr;
        UINT size = 0;
        if (!VerQueryValueW(block_.data(), name.c_str(), &data, &size) || data == nullptr) return {};
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return {bytes, bytes + size};
    }

    // A string of the US English / Unicode table; "<missing>" when absent.
    std::wstring text(const std::wstring& name) {
        void* data = nullptr;
        UINT chars = 0;
        const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
        if (!VerQueryValueW(block_.data(), key.c_str(), &data, &chars) || data == nullptr)
            return L"<missing>";
        std::wstring s(static_cast<const wchar_t*>(data), chars);
        while (!s.empty() && s.back() == L'\0') s.pop_back();
        return s;
    }

    const std::wstring path_ = programPath();
    std::vector<std::uint8_t> block_;
};

TEST_F(ResourcesVersion, FixedFileAndProductVersionAre6100) {
    const std::vector<std::uint8_t> bytes = value(L"\\");
    ASSERT_GE(bytes.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed{};
    std::memcpy(&fixed, bytes.data(), sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(dotted(fixed.dwFileVersionMS, fixed.dwFileVersionLS), L"6.1.0.0");
    EXPECT_EQ(dotted(fixed.dwProductVersionMS, fixed.dwProductVersionLS), L"6.1.0.0");
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed.dwFileFlags & fixed.dwFileFlagsMask, 0u) << "no debug or pre-release flags";
}

TEST_F(ResourcesVersion, StringsAreInTheUsEnglishUnicodeTable) {
    const std::vector<std::uint8_t> translation = value(L"\\VarFileInfo\\Translation");
    ASSERT_GE(translation.size(), 4u);
    WORD pair[2]{};
    std::memcpy(pair, translation.data(), sizeof pair);
    EXPECT_EQ(pair[0], 0x0409) << "language";
    EXPECT_EQ(pair[1], 0x04B0) << "code page";

    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } strings[] = {
        {L"CompanyName", L"Veltrum Tools"},
        {L"FileDescription", L"Veltrum Tools"},
        {L"FileVersion", L"6.1.0.0"},
        {L"ProductName", L"Veltrum Tools"},
        {L"ProductVersion", L"6.1.0.0"},
        {L"OriginalFilename", L"Veltrum.exe"},
        {L"InternalName", L"Veltrum"},
        {L"LegalCopyright", L"Copyright (C) Veltrum Tools"},
    };
    for (const auto& s : strings) EXPECT_EQ(text(s.name), s.expected) << "value " << s.name;
}

// ---- Icon and manifest, read from the exe loaded as a resource image

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExW(programPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "error " << GetLastError();
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }

    // The raw bytes of a resource, empty when it is missing.
    std::string resource(LPCWSTR name, LPCWSTR type) {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (!data) return {};
        return std::string(static_cast<const char*>(data), SizeofResource(module_, found));
    }

    HMODULE module_ = nullptr;
};

TEST_F(Resources, IconGroupHas32BitImagesForEverySmallAndLargeSize) {
    const std::string group = resource(MAKEINTRESOURCEW(IDI_APP), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u) << "no icon group " << IDI_APP;
    WORD header[3]{};
    std::memcpy(header, group.data(), sizeof header);
    EXPECT_EQ(header[1], 1) << "type: icon";
    const std::size_t count = header[2];
    ASSERT_EQ(group.size(), 6 + 14 * count);  // GRPICONDIRENTRY is 14 bytes, packed

    std::set<int> sizes32;
    for (std::size_t i = 0; i < count; ++i) {
        const char* entry = group.data() + 6 + 14 * i;
        const int width = static_cast<unsigned char>(entry[0]);
        WORD bits = 0;
        std::memcpy(&bits, entry + 6, sizeof bits);
        if (bits == 32) sizes32.insert(width == 0 ? 256 : width);
    }
    for (int size : {16, 20, 24, 32, 48})
        EXPECT_TRUE(sizes32.count(size)) << "no 32-bit " << size << " px image";
}

// The icon drawn at `size` over a background colour: the pixels as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> drawIcon(HICON icon, int size, std::uint32_t background) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (dc && dib && bits) {
        HGDIOBJ old = SelectObject(dc, dib);
        auto* p = static_cast<std::uint32_t*>(bits);
        std::fill(p, p + size * size, background);
        if (DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL)) {
            GdiFlush();
            pixels.assign(p, p + size * size);
            for (auto& px : pixels) px &= 0xFFFFFF;
        }
        SelectObject(dc, old);
    }
    if (dib) DeleteObject(dib);
    if (dc) DeleteDC(dc);
    return pixels;
}

int luma(std::uint32_t rgb) {
    return (299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
}

TEST_F(Resources, IconLoadsAt16And48PixelsWithAlpha) {
    for (int size : {16, 48}) {
        SCOPED_TRACE(::testing::Message() << size << " px");
        HICON icon = static_cast<HICON>(
            LoadImageW(module_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << "error " << GetLastError();

        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        EXPECT_EQ(bm.bmWidth, size);

        const std::vector<std::uint32_t> onWhite = drawIcon(icon, size, 0xFFFFFF);
        const std::vector<std::uint32_t> onBlack = drawIcon(icon, size, 0x000000);
        DestroyIcon(icon);
        ASSERT_EQ(onWhite.size(), static_cast<std::size_t>(size * size));
        ASSERT_EQ(onBlack.size(), onWhite.size());

        // The top-left corner is outside the padlock: the background shows through.
        EXPECT_EQ(onWhite[0], 0xFFFFFFu) << std::hex << onWhite[0];
        EXPECT_EQ(onBlack[0], 0x000000u) << std::hex << onBlack[0];

        // The body, beside the keyhole in the lower part: opaque dark steel.
        const std::size_t body = static_cast<std::size_t>(size * 4 / 5) * size + size / 4;
        EXPECT_EQ(onWhite[body], onBlack[body]) << std::hex << onWhite[body] << " / " << onBlack[body];
        EXPECT_LT(luma(onWhite[body]), 128) << std::hex << onWhite[body];

        // Anti-aliased edges: some pixels are partly transparent (neither background nor opaque).
        int partial = 0;
        for (std::size_t i = 0; i < onWhite.size(); ++i) {
            if (onWhite[i] != onBlack[i] && onWhite[i] != 0xFFFFFF && onBlack[i] != 0) ++partial;
        }
        EXPECT_GT(partial, size / 2) << "partly transparent pixels";
    }
}

TEST_F(Resources, ManifestAsksForPerMonitorV2AndCommonControls6) {
    const std::string manifest =
        resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST, the process manifest
    ASSERT_FALSE(manifest.empty()) << "no manifest 1";
    for (const char* part : {"<dpiAwareness", "PerMonitorV2", "true/pm", "Microsoft.Windows.Common-Controls",
                             "version=\"6.0.0.0\"", "publicKeyToken=\"6595b64144ccf1df\"",
                             "processorArchitecture=\"*\"", "level=\"asInvoker\"",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << "missing " << part << " in\n" << manifest;
    }
}

// The loader reads the same manifest: in an activation context made from it, comctl32.dll resolves
// to the side-by-side common controls 6 assembly (a manifest the loader rejects gives no context; one
// without the dependency gives the system folder's version 5). The check is on where the library
// was found, not on DllGetVersion: Wine 8's side-by-side copy reports 5.81 there and in its version
// block, while Windows reports 6.x.
TEST_F(Resources, ManifestActivationContextResolvesCommonControls6) {
    const std::wstring path = programPath();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "manifest rejected, error " << GetLastError();

    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context, &cookie));
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    std::wstring loaded(MAX_PATH, L'\0');
    if (comctl) {
        loaded.resize(GetModuleFileNameW(comctl, loaded.data(), static_cast<DWORD>(loaded.size())));
        FreeLibrary(comctl);
    }
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(context);

    ASSERT_NE(comctl, nullptr);
    std::wstring lower = loaded;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    EXPECT_NE(lower.find(L"\\winsxs\\"), std::wstring::npos) << loaded;
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << loaded;
}

}  // namespace
