#include "settings/settings_folder.h"

#include "settings/settings_files.h"

namespace veltrum {

namespace {

bool sameFolderName(std::string_view a, std::string_view b) {
    // Windows compares names without case.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string ProgramFolderFiles::settle(const std::string& programDir) {
    programDir_ = programDir;
    userDir_.clear();
    if (programDir.empty()) return programDir;
    const bool installed = inner_.exists(programDir + kInstallationMark);
    if (!installed && inner_.canWriteFolder(programDir)) return programDir;
    const std::string localData = inner_.localAppDataFolder();
    if (localData.empty()) return programDir;  // nowhere better: writes fail as they would
    userDir_ = localData + kPerUserSettingsFolder;
    if (installed) moveOlderSettings();
    return userDir_;
}

void ProgramFolderFiles::moveOlderSettings() {
    for (const char* name : {kSetFileName, kCfgFileName, kAgCfgFileName}) {
        const std::string older = programDir_ + name;
        const std::string users = userDir_ + name;
        if (inner_.readContent(users).state != Content::State::Missing) continue;  // the user's own
        const Content content = inner_.readContent(older);
        if (content.state != Content::State::Read) continue;
        if (!inner_.makeFolder(userDir_) || !inner_.writeAtomically(users, content.bytes)) continue;
        // Refused without elevation: the user's copy is read first from now on all the same.
        inner_.remove(older);
    }
}

std::optional<std::string> ProgramFolderFiles::perUserCopy(const std::string& path) const {
    if (userDir_.empty() || path.size() <= programDir_.size()) return std::nullopt;
    if (!sameFolderName(std::string_view(path).substr(0, programDir_.size()), programDir_)) {
        return std::nullopt;
    }
    const std::string name = path.substr(programDir_.size());
    if (name.find_first_of("\\/") != std::string::npos) return std::nullopt;
    return userDir_ + name;
}

std::string ProgramFolderFiles::writtenPath(const std::string& path) const {
    return perUserCopy(path).value_or(path);
}

bool ProgramFolderFiles::exists(const std::string& path) {
    const auto copy = perUserCopy(path);
    return (copy && inner_.exists(*copy)) || inner_.exists(path);
}

Files::Content ProgramFolderFiles::readContent(const std::string& path) {
    if (const auto copy = perUserCopy(path)) {
        Content content = inner_.readContent(*copy);
        if (content.state != Content::State::Missing) return content;
    }
    return inner_.readContent(path);
}

std::optional<std::string> ProgramFolderFiles::read(const std::string& path) {
    Content content = readContent(path);
    if (content.state != Content::State::Read) return std::nullopt;
    return std::move(content.bytes);
}

bool ProgramFolderFiles::writeAtomically(const std::string& path, std::string_view bytes) {
    const auto copy = perUserCopy(path);
    if (!copy) return inner_.writeAtomically(path, bytes);
    return inner_.makeFolder(userDir_) && inner_.writeAtomically(*copy, bytes);
}

}  // namespace veltrum
