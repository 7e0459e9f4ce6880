// The settings layer against the system's own profile routines, which follow Windows here: for
// hand-edited files, what each reads, and that a write of ours changes for the system's reader
// only the value it replaced.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_files.h"
#include "settings/ini.h"

namespace veltrum::win32 {
namespace {

struct Lookup {
    const char* section;
    const char* key;
};

// Every section and key the cases below name, and some they do not.
const Lookup kLookups[] = {
    {"Xy", "x1"}, {"Xy", "x2"},    {"Xy", "y1"},     {"xy", "X1"}, {"A", "k"},
    {"A", "j"},   {"B", "k"},      {"Config", "start"}, {"Other", "x1"},
};

// A known difference, kept: the system takes the bare name as the first x1 (no value: the
// default), ours skips it and reads 5. Not seen in any file this program writes.
const char* const kBareThenValue = "[Xy]\r\nx1\r\nx1=5\r\n";

const char* const kTexts[] = {
    "[Xy]\r\nx1=5\r\nx2=b\r\n",
    "[Xy]\rx1=5\r",
    "[Xy]\nx1=5\rx2=b\n",
    "; top\r[Xy]\nx1=5\n",
    "[A]\rk=1\n[Xy]\r\nx1=5\r",
    "[Xy]\n\rx1=5\n\r",
    "[Xy]\rx2=b\r",
    "  [ Xy ]  \r\n  x1 = 5 \r\n",
    "[Xy]\r\nx1=\"5\"\r\nx2='b'\r\n",
    "[Xy]\r\nx1=5\r\nX1=6\r\n[xy]\r\nx2=7\r\n",
    "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n[Xy]\r\n;x1=4\r\nx1=5\r\n",
    "x1=1\r\n[Xy]\r\ny1=2\r\n",
    "[Xy]\r\nx1=5=6\r\nx2=\r\n",
    "[Xy]\r\nx1\r\nx2=b\r\n",
    kBareThenValue,
    "[Config]\r\nstart=0x000000001\r\n[Xy]\r\nx1=5",
    "",
};

class IniOracle : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        path_ = std::wstring(temp) + L"veltrum-oracle-" + std::to_wstring(GetCurrentProcessId()) +
                L".ini";
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }

    void put(std::string_view bytes) {
        const HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }

    // What the system reads, "<default>" for a missing key.
    std::string systemReads(const Lookup& l) {
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());  // no cache
        wchar_t value[256] = {};
        GetPrivateProfileStringW(toWide(l.section).c_str(), toWide(l.key).c_str(), L"<default>",
                                 value, 256, path_.c_str());
        return toUtf8(value);
    }

    // The same with room for the longest value either reader gives.
    std::string systemReadsLong(const std::string& section, const std::string& key) {
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
        std::wstring value(8192, L'\0');
        const DWORD n = GetPrivateProfileStringW(toWide(section).c_str(), toWide(key).c_str(),
                                                 L"<default>", value.data(),
                                                 static_cast<DWORD>(value.size()), path_.c_str());
        value.resize(n);
        return toUtf8(value);
    }

    std::wstring path_;
    Win32Files files_;
};

TEST_F(IniOracle, HandEditedFilesReadAsTheSystemReadsThem) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        put(text);
        const IniFile ini(files_, toUtf8(path_));
        for (const Lookup& l : kLookups) {
            SCOPED_TRACE(std::string(l.section) + " " + l.key);
            const bool known = text == kBareThenValue && lstrcmpiA(l.key, "x1") == 0 &&
                               lstrcmpiA(l.section, "Xy") == 0;
            if (known) {
                EXPECT_EQ(ini.readString(l.section, l.key, "<default>"), "5");
                EXPECT_EQ(systemReads(l), "<default>");
                continue;
            }
            EXPECT_EQ(ini.readString(l.section, l.key, "<default>"), systemReads(l));
        }
    }
}

TEST_F(IniOracle, AWriteChangesForTheSystemOnlyTheValueItReplaced) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        put(text);
        std::vector<std::string> before;
        for (const Lookup& l : kLookups) before.push_back(systemReads(l));

        IniFile ini(files_, toUtf8(path_));
        ini.writeString("Xy", "x1", "7");
        for (size_t i = 0; i < std::size(kLookups); ++i) {
            const Lookup& l = kLookups[i];
            SCOPED_TRACE(std::string(l.section) + " " + l.key);
            const bool written = lstrcmpiA(l.section, "Xy") == 0 && lstrcmpiA(l.key, "x1") == 0;
            EXPECT_EQ(systemReads(l), written ? "7" : before[i]);
        }
    }
}

}  // namespace
}  // namespace veltrum::win32

namespace veltrum::win32 {
namespace {

// ---- Every input of the INI fuzz corpus and the cases above, against the system's reader.

// The names a reader could be asked for in a text: every bracketed line's inside and every
// text before an "=", trimmed, whatever either parser makes of them. Both readers are asked for
// each section crossed with each key, so that a key one of them finds and the other misses shows.
struct Names {
    std::vector<std::string> sections, keys;
};

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

bool printableAscii(std::string_view s) {
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) return false;
    }
    return true;
}

Names namesIn(std::string_view text) {
    Names n;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        if (line.size() > 1 && line.front() == '[') {
            const auto close = line.find(']');
            const size_t length = close == std::string::npos ? std::string::npos : close - 1;
            n.sections.push_back(trimmed(line.substr(1, length)));
        } else if (const auto eq = line.find('='); eq != std::string::npos && eq > 0) {
            n.keys.push_back(trimmed(line.substr(0, eq)));
        } else if (!line.empty()) {
            n.keys.push_back(line);  // a bare name: the system reads it as a key
        }
        start = end + 1;
    }
    n.keys.push_back("absent");
    n.sections.push_back("Absent");
    auto keep = [](std::vector<std::string>& v) {
        // Asked by name through the wide routines: only names that survive the trip unchanged.
        std::erase_if(v, [](const std::string& s) { return !printableAscii(s) || s.empty(); });
        if (v.size() > 12) v.resize(12);
    };
    keep(n.sections);
    keep(n.keys);
    return n;
}

std::vector<std::pair<std::string, std::string>> corpusInputs() {
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const char* text : kTexts) inputs.emplace_back("case", text);
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW(L"fuzz\\corpus\\ini_document\\*", &found);
    if (h == INVALID_HANDLE_VALUE) return inputs;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring path = std::wstring(L"fuzz\\corpus\\ini_document\\") + found.cFileName;
        const HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) continue;
        std::string bytes(GetFileSize(f, nullptr), '\0');
        DWORD got = 0;
        ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(f);
        bytes.resize(got);
        inputs.emplace_back(toUtf8(found.cFileName), bytes);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return inputs;
}

// Differences kept on purpose, each with its reason (docs/behaviour.md lists them):
//  - a value longer than 2047 characters: ours stops there, as the system's narrow routines do;
//  - an empty section name "[]": Wine itself departs from Windows there;
//  - a bare name followed by the same name with a value: the system takes the bare one;
//  - a line starting with ";" is a comment for us; the system reads it as a key whose name starts
//    with ";", which no setting of this program is called.
bool knownDifference(std::string_view text, const std::string& section, const std::string& key,
                     const std::string& ours, const std::string& system) {
    if (ours.size() >= 2047 || system.size() >= 2047) return true;
    if (section.empty() || key.front() == ';') return true;
    const std::string bare = "\n" + key + "\r";
    return system == "<default>" && text.find(key + "=") != std::string_view::npos &&
           (text.find(bare) != std::string_view::npos ||
            text.find("\n" + key + "\n") != std::string_view::npos);
}

TEST_F(IniOracle, EveryCorpusInputReadsAndWritesAsTheSystemDoes) {
    const auto inputs = corpusInputs();
    ASSERT_GT(inputs.size(), std::size(kTexts))
        << "the INI fuzz corpus (fuzz/corpus/ini_document) is read";
    int compared = 0, lookups = 0, kept = 0, skipped = 0;
    for (const auto& [name, bytes] : inputs) {
        // The system reads a file without a byte-order mark in the code page, ours as UTF-8 when
        // it is valid UTF-8: only texts that read the same either way are compared.
        if (std::any_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == 0; })) {
            ++skipped;
            continue;
        }
        SCOPED_TRACE(name + ": " + testing::PrintToString(bytes.substr(0, 200)));
        ++compared;
        const Names names = namesIn(bytes);
        // As it is; after our write of one value; after the system's write of the same value.
        const char* const phases[] = {"as it is", "after our write", "after the system's write"};
        for (const char* phase : phases) {
            put(bytes);
            if (phase == phases[1]) {
                IniFile ini(files_, toUtf8(path_));
                try {
                    ini.writeString("Xy", "x1", "7");
                } catch (const SettingsWriteError&) {
                    continue;  // a document we refuse to save is left as it was
                }
            } else if (phase == phases[2]) {
                WritePrivateProfileStringW(L"Xy", L"x1", L"7", path_.c_str());
                WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
            }
            const IniFile ini(files_, toUtf8(path_));
            for (const std::string& section : names.sections) {
                for (const std::string& key : names.keys) {
                    const std::string ours = ini.readString(section, key, "<default>");
                    const std::string system = systemReadsLong(section, key);
                    ++lookups;
                    if (ours == system) continue;
                    if (knownDifference(bytes, section, key, ours, system)) {
                        ++kept;
                        continue;
                    }
                    ADD_FAILURE() << "[" << section << "] " << key << ", " << phase << ": ours "
                                  << testing::PrintToString(ours) << ", the system's "
                                  << testing::PrintToString(system);
                }
            }
        }
    }
    std::printf("[ figure   ] INI oracle: %d inputs compared (%d not comparable), %d look-ups, "
                "%d known differences\n",
                compared, skipped, lookups, kept);
}

}  // namespace
}  // namespace veltrum::win32
