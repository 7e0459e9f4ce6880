// The printer: its setup dialog and a text channel to it.
#include "platform/win32/win32_printer.h"

#include <windows.h>

#include <commdlg.h>  // after windows.h, which it needs

#include <stdexcept>

#include "platform/win32/handles.h"
#include "platform/win32/text.h"

namespace veltrum::win32 {
namespace {

// Lines go out one below the other from the page's printable top-left corner; a full page is
// ended and the next one started.
class TextJob final : public TextPrintJob {
public:
    TextJob(HDC dc, int fontPoints) : dc_(dc) {
        const int height = -MulDiv(fontPoints, GetDeviceCaps(dc_, LOGPIXELSY), 72);
        font_ = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, L"Tahoma");
        pageHeight_ = GetDeviceCaps(dc_, VERTRES);
        selectFont();
    }
    ~TextJob() override {
        if (dc_) close();
    }
    TextJob(const TextJob&) = delete;
    TextJob& operator=(const TextJob&) = delete;

    bool writeLine(std::string_view line) override {
        if (!dc_) return false;
        if (y_ > 0 && y_ + lineHeight_ > pageHeight_) {
            if (EndPage(dc_) <= 0 || StartPage(dc_) <= 0) return false;
            selectFont();  // a new page may start with the device context's defaults
            y_ = 0;
        }
        const std::wstring text = toWide(line);
        if (!TextOutW(dc_, 0, y_, text.c_str(), static_cast<int>(text.size()))) return false;
        y_ += lineHeight_;
        return true;
    }

    bool close() override {
        if (!dc_) return false;
        bool ok = EndPage(dc_) > 0;
        if (EndDoc(dc_) <= 0) ok = false;
        DeleteDC(dc_);
        dc_ = nullptr;
        if (font_) DeleteObject(font_);
        font_ = nullptr;
        return ok;
    }

private:
    void selectFont() {
        if (font_) SelectObject(dc_, font_);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        lineHeight_ = tm.tmHeight + tm.tmExternalLeading;
    }

    HDC dc_;
    HFONT font_ = nullptr;
    int pageHeight_ = 0;
    int lineHeight_ = 0;
    int y_ = 0;
};

// The print dialog's library is loaded when a printout is asked for, from the system folder:
// importing it would load the common controls at start-up, before the manifest's version is in
// place for a test program without one.
BOOL printDialog(PRINTDLGW& pd) {
    using PrintDlgFn = BOOL(WINAPI*)(PRINTDLGW*);
    HMODULE comdlg32 = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!comdlg32) return FALSE;
    FARPROC proc = GetProcAddress(comdlg32, "PrintDlgW");
    const auto print = reinterpret_cast<PrintDlgFn>(reinterpret_cast<void (*)()>(proc));
    const BOOL result = print ? print(&pd) : FALSE;
    FreeLibrary(comdlg32);
    return result;
}

}  // namespace

Win32Printer::~Win32Printer() {
    if (devMode_) GlobalFree(devMode_);
    if (devNames_) GlobalFree(devNames_);
}

bool Win32Printer::setup(WindowHandle owner) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = toHwnd(owner);
    pd.hDevMode = devMode_;
    pd.hDevNames = devNames_;
    pd.Flags = PD_PRINTSETUP;
    const bool chosen = printDialog(pd) != 0;
    // The dialog may have replaced the handles it was given; it owns neither afterwards.
    devMode_ = pd.hDevMode;
    devNames_ = pd.hDevNames;
    return chosen;
}

std::unique_ptr<TextPrintJob> Win32Printer::openTextJob(int fontPoints) {
    if (!devNames_) {
        PRINTDLGW pd{};
        pd.lStructSize = sizeof(pd);
        pd.Flags = PD_RETURNDEFAULT;
        if (!printDialog(pd)) {
            throw std::runtime_error("There is no default printer currently selected.");
        }
        devMode_ = pd.hDevMode;
        devNames_ = pd.hDevNames;
    }
    HDC dc = nullptr;
    if (auto* names = static_cast<DEVNAMES*>(GlobalLock(devNames_))) {
        const wchar_t* base = reinterpret_cast<const wchar_t*>(names);
        auto* mode = devMode_ ? static_cast<DEVMODEW*>(GlobalLock(devMode_)) : nullptr;
        dc = CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
        if (mode) GlobalUnlock(devMode_);
        GlobalUnlock(devNames_);
    }
    if (!dc) return nullptr;
    DOCINFOW doc{};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = L"";  // the job has no title
    if (StartDocW(dc, &doc) <= 0) {
        DeleteDC(dc);
        return nullptr;
    }
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        DeleteDC(dc);
        return nullptr;
    }
    return std::make_unique<TextJob>(dc, fontPoints);
}

}  // namespace veltrum::win32
