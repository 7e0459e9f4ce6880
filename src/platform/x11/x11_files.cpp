#include "platform/x11/x11_files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace veltrum::x11 {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// A value for the Exec key: quoted, with the characters the desktop entry rules escape.
std::string execQuoted(const std::string& path) {
    std::string out = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

}  // namespace

bool X11Files::exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Files::Content X11Files::readContent(const std::string& path) {
    Content c;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        c.state = errno == ENOENT || errno == ENOTDIR ? Content::State::Missing
                                                      : Content::State::Unreadable;
        return c;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            c.state = Content::State::Unreadable;
            c.bytes.clear();
            return c;
        }
        if (n == 0) break;
        c.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    c.state = Content::State::Read;
    return c;
}

std::optional<std::string> X11Files::read(const std::string& path) {
    Content c = readContent(path);
    if (c.state != Content::State::Read) return std::nullopt;
    return std::move(c.bytes);
}

bool X11Files::writeAtomically(const std::string& path, std::string_view bytes) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // A new settings file is the user's alone; an existing one keeps its mode.
    struct stat st{};
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool X11Files::canWriteFolder(const std::string& dir) {
    std::string probe = dir + ".veltrum-probe-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool X11Files::makeFolder(const std::string& dir) {
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at == dir.size() || dir[at] == '/') ::mkdir(dir.substr(0, at).c_str(), 0700);
    }
    struct stat st{};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool X11Files::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string X11Files::localAppDataFolder() { return configHome(); }

std::string configHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + (std::string(xdg).back() == '/' ? "" : "/");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + (std::string(home).back() == '/' ? "" : "/") + ".config/";
    return {};
}

std::string settingsFolder() {
    const std::string base = configHome();
    return base.empty() ? std::string() : base + "veltrum/";
}

std::string autostartPath() {
    const std::string base = configHome();
    return base.empty() ? std::string() : base + "autostart/veltrum.desktop";
}

std::string autostartEntry(const std::string& exePath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Veltrum\n"
           "Comment=Confines the mouse cursor to an area of the screen\n"
           "Exec=" + execQuoted(exePath) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool startsWithSession(Files& files) {
    const std::string path = autostartPath();
    return !path.empty() && files.exists(path);
}

bool setStartWithSession(Files& files, bool on, const std::string& exePath) {
    const std::string path = autostartPath();
    if (path.empty()) return false;
    if (!on) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    return files.makeFolder(folderOf(path)) &&
           files.writeAtomically(path, autostartEntry(exePath));
}

std::string executablePath() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace veltrum::x11
