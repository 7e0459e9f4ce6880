// The printer over the common print dialog and a GDI printer device context.
#pragma once

#include "platform/printer.h"

namespace veltrum::win32 {

class Win32Printer : public Printer {
public:
    Win32Printer() = default;
    ~Win32Printer() override;
    Win32Printer(const Win32Printer&) = delete;
    Win32Printer& operator=(const Win32Printer&) = delete;

    // PrintDlgW in its printer-setup form; the choice is kept for the next job.
    bool setup(WindowHandle owner) override;
    // CreateDCW on the chosen printer, StartDocW with no title, then a page; lines go out with
    // TextOutW one below the other in the font size asked for.
    std::unique_ptr<TextPrintJob> openTextJob(int fontPoints) override;

private:
    void* devMode_ = nullptr;   // HGLOBAL of the chosen printer's DEVMODEW
    void* devNames_ = nullptr;  // HGLOBAL of its DEVNAMES
};

}  // namespace veltrum::win32
