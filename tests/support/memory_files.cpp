#include "support/memory_files.h"

#include "util/held_file.h"

namespace veltrum::test {

std::optional<std::string> MemoryFiles::read(const std::string& path) {
    if (unreadable.count(path)) return std::nullopt;
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

namespace {
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

bool MemoryFiles::makeFolder(const std::string& dir) {
    if (readOnlyFolders.count(dir)) return false;
    madeFolders.insert(dir);
    return true;
}

bool MemoryFiles::remove(const std::string& path) {
    if (readOnly.count(path) || readOnlyFolders.count(folderOf(path))) return false;
    return files.erase(path) != 0;
}

bool MemoryFiles::writeAtomically(const std::string& path, std::string_view bytes) {
    const auto attempt = [&] {
        if (readOnly.count(path) || readOnlyFolders.count(folderOf(path))) {
            return WriteAttempt::Refused;
        }
        if (auto it = held.find(path); it != held.end() && it->second != 0) {
            if (it->second > 0) --it->second;
            return WriteAttempt::Held;
        }
        files[path] = std::string(bytes);
        writes.push_back(path);
        return WriteAttempt::Written;
    };
    return writeRetryingWhileHeld(attempt, [this](int ms) { waitsMs.push_back(ms); });
}

std::string MemoryFiles::fromSystemCodePage(std::string_view bytes) {
    // Latin-1 covers Windows-1252 except 0x80..0x9F, which the tests do not use.
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Files::Content MemoryFiles::readContent(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) return {Content::State::Missing, {}};
    if (unreadable.count(path)) return {Content::State::Unreadable, {}};
    return {Content::State::Read, it->second};
}

std::optional<std::string> MemoryFiles::toSystemCodePage(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace veltrum::test
