// In-memory files for native tests: the bytes of each file, paths that refuse writes, files
// that exist but cannot be read, and a record of every write in order.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace veltrum::test {

class MemoryFiles : public Files {
public:
    bool exists(const std::string& path) override { return files.count(path) != 0; }
    std::optional<std::string> read(const std::string& path) override;
    bool writeAtomically(const std::string& path, std::string_view bytes) override;
    // Stands in for the system's code page: Windows-1252, the code page of a Western system.
    std::string fromSystemCodePage(std::string_view bytes) override;
    Content readContent(const std::string& path) override;
    // Latin-1 too: a character above U+00FF has no form in it.
    std::optional<std::string> toSystemCodePage(std::string_view utf8) override;
    bool canWriteFolder(const std::string& dir) override { return !readOnlyFolders.count(dir); }
    bool makeFolder(const std::string& dir) override;
    // Refused in a read-only folder, as the system refuses it.
    bool remove(const std::string& path) override;
    std::string localAppDataFolder() override { return localAppData; }

    std::map<std::string, std::string> files;  // full name -> bytes
    std::set<std::string> readOnly;            // writes to these are refused
    std::set<std::string> unreadable;          // there, but reads fail (locked, denied)
    std::vector<std::string> writes;           // full names, in the order written
    // Files another program holds: this many next write attempts are refused with a sharing
    // error (kHeldForEver: every one). A write tries again as the system's does.
    std::map<std::string, int> held;
    static constexpr int kHeldForEver = -1;
    std::vector<int> waitsMs;  // the waits between tries, in order
    // Folders (with their trailing separator) where nothing can be written or made.
    std::set<std::string> readOnlyFolders;
    std::set<std::string> madeFolders;
    std::string localAppData = "C:\\Users\\Ann\\AppData\\Local\\";
};

}  // namespace veltrum::test
