// A test printer for the Windows-side and end-to-end tests: Wine's PostScript driver with a port
// that pipes each job into a file, made the default printer; and the text lines of a job read
// back from its PostScript, where the driver draws text glyph by glyph.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace veltrum::testprinter {

// The spooler's calls, from the system folder when a test printer is made: importing the spooler
// would load the common controls (through its property-sheet library) at every test's start.
struct Spooler {
    Spooler() : module(LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
    ~Spooler() {
        if (module) FreeLibrary(module);
    }
    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;
    template <class Fn>
    Fn get(const char* name) const {
        FARPROC p = module ? GetProcAddress(module, name) : nullptr;
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(p));
    }
    HMODULE module;
    decltype(&GetPrinterDriverDirectoryW) driverDirectory =
        get<decltype(&GetPrinterDriverDirectoryW)>("GetPrinterDriverDirectoryW");
    decltype(&AddPrinterDriverExW) addDriver =
        get<decltype(&AddPrinterDriverExW)>("AddPrinterDriverExW");
    decltype(&AddPrinterW) addPrinter = get<decltype(&AddPrinterW)>("AddPrinterW");
    decltype(&OpenPrinterW) openPrinter = get<decltype(&OpenPrinterW)>("OpenPrinterW");
    decltype(&DeletePrinter) deletePrinter = get<decltype(&DeletePrinter)>("DeletePrinter");
    decltype(&ClosePrinter) closePrinter = get<decltype(&ClosePrinter)>("ClosePrinter");
    decltype(&SetDefaultPrinterW) setDefault =
        get<decltype(&SetDefaultPrinterW)>("SetDefaultPrinterW");
};

inline std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

constexpr wchar_t kPrinterName[] = L"Veltrum Test Printer";
constexpr wchar_t kDriverName[] = L"Wine PostScript Driver";

// The least a PostScript printer description needs for the driver: one paper size.
constexpr char kPpd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"VELTRUM.PPD\"\n"
    "*Manufacturer: \"Veltrum\"\n*Product: \"(Veltrum Test Printer)\"\n"
    "*ModelName: \"Veltrum Test Printer\"\n*ShortNickName: \"Veltrum Test Printer\"\n"
    "*NickName: \"Veltrum Test Printer\"\n*PSVersion: \"(3010) 0\"\n*LanguageLevel: \"3\"\n"
    "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
    "*TTRasterizer: Type42\n*DefaultResolution: 300dpi\n"
    "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: A4\n*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
    "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";

// A printer of the Wine PostScript driver whose jobs land in a file, made the default printer.
class TestPrinter {
public:
    TestPrinter() {
        out_ = "/tmp/veltrum-print-" + std::to_string(GetCurrentProcessId()) + ".ps";
        std::filesystem::remove(L"Z:" + wide(out_));
        wchar_t dir[MAX_PATH];
        DWORD needed = 0;
        if (!spooler_.driverDirectory ||
            !spooler_.driverDirectory(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(dir), sizeof dir,
                                      &needed)) {
            return;
        }
        std::ofstream(std::filesystem::path(std::wstring(dir) + L"\\veltrum-test.ppd"),
                      std::ios::binary)
            << kPpd;
        DRIVER_INFO_3W driver{};
        driver.cVersion = 3;
        driver.pName = const_cast<wchar_t*>(kDriverName);
        driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
        driver.pDataFile = const_cast<wchar_t*>(L"veltrum-test.ppd");
        driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
        if (!spooler_.addDriver(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES)) {
            return;
        }
        remove();
        const std::wstring port = L"|cat > " + wide(out_);
        PRINTER_INFO_2W info{};
        info.pPrinterName = const_cast<wchar_t*>(kPrinterName);
        info.pPortName = const_cast<wchar_t*>(port.c_str());
        info.pDriverName = const_cast<wchar_t*>(kDriverName);
        info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
        info.pDatatype = const_cast<wchar_t*>(L"RAW");
        info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
        HANDLE printer = spooler_.addPrinter(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (!printer) return;
        spooler_.closePrinter(printer);
        ready_ = spooler_.setDefault(kPrinterName) != 0;
    }
    ~TestPrinter() {
        remove();
        std::filesystem::remove(L"Z:" + wide(out_));
    }

    bool ready() const { return ready_; }
    // The PostScript the last job sent, once it is complete.
    std::string job() const {
        std::string ps;
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(std::filesystem::path(L"Z:" + wide(out_)), std::ios::binary);
            ps.assign(std::istreambuf_iterator<char>(in), {});
            if (ps.find("%%EOF") != std::string::npos) break;
            Sleep(50);
        }
        return ps;
    }

private:
    void remove() {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (spooler_.openPrinter &&
            spooler_.openPrinter(const_cast<wchar_t*>(kPrinterName), &printer, &access)) {
            spooler_.deletePrinter(printer);
            spooler_.closePrinter(printer);
        }
    }

    Spooler spooler_;
    std::string out_;
    bool ready_ = false;
};

// The lines of text in a job: the glyphs drawn after each move to the start of a line, in order,
// by their PostScript names. Moves followed by no glyph make no line.
inline std::vector<std::string> printedLines(const std::string& ps) {
    static const std::map<std::string, char> named = {
        {"space", ' '},      {"parenleft", '('},  {"parenright", ')'}, {"colon", ':'},
        {"plus", '+'},       {"underscore", '_'}, {"slash", '/'},      {"period", '.'},
        {"hyphen", '-'},     {"comma", ','},      {"zero", '0'},       {"one", '1'},
        {"two", '2'},        {"three", '3'},      {"four", '4'},       {"five", '5'},
        {"six", '6'},        {"seven", '7'},      {"eight", '8'},      {"nine", '9'},
        {"asciicircum", '^'}};
    std::vector<std::string> lines;
    std::istringstream in(ps);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 7 && line.compare(line.size() - 7, 7, " moveto") == 0) {
            open = false;
        } else if (line.size() > 11 && line[0] == '/' &&
                   line.compare(line.size() - 10, 10, " glyphshow") == 0) {
            const std::string name = line.substr(1, line.size() - 11);
            if (!open) lines.emplace_back();
            open = true;
            auto it = named.find(name);
            lines.back() += it != named.end() ? it->second : name.size() == 1 ? name[0] : '?';
        }
    }
    return lines;
}

}  // namespace veltrum::testprinter
