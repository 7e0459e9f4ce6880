#include "support/fake_programs.h"

#include "shared/window_table.h"
#include "support/fake_desktop.h"

namespace veltrum::test {

IconPicture solidIcon(Size size, uint32_t argb) {
    return {size, std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height, argb)};
}

WindowHandle FakePrograms::addWindow(Rect r, Info info, bool visible) {
    const WindowHandle w = desk_->createWindow(r, visible);
    desk_->setWindowState(w, info.state);
    order_.push_back(w);
    info_[w] = std::move(info);
    return w;
}

std::vector<WindowHandle> FakePrograms::topLevelWindows() {
    std::vector<WindowHandle> alive;
    for (const WindowHandle w : order_) {
        if (desk_->isWindow(w) && info_[w].parent == 0) alive.push_back(w);
    }
    return alive;
}

std::string FakePrograms::windowTitle(WindowHandle w) {
    ++titleReads;
    if (!desk_->isWindow(w) || !info_.count(w)) return {};
    return info_[w].title;
}

std::string FakePrograms::windowClass(WindowHandle w) {
    if (!desk_->isWindow(w) || !info_.count(w)) return {};
    return info_[w].className;
}

uint32_t FakePrograms::windowProcessId(WindowHandle w) {
    if (!desk_->isWindow(w) || !info_.count(w)) return kNoProcess;
    return info_[w].pid;
}

std::string FakePrograms::processImagePath(uint32_t pid) {
    processesOpened.push_back(pid);
    const auto it = processPaths.find(pid);
    return it == processPaths.end() ? std::string() : it->second;
}

uint64_t FakePrograms::processStartTime(uint32_t pid) {
    startTimesAsked.push_back(pid);
    if (!processPaths.count(pid)) return 0;
    const auto it = processStarts.find(pid);
    return it == processStarts.end() ? 1 : it->second;
}

WindowHandle FakePrograms::childWindow(WindowHandle parent, std::string_view className) {
    for (const WindowHandle w : order_) {
        const Info& i = info_[w];
        if (parent != 0 && i.parent == parent && i.className == className && desk_->isWindow(w)) {
            return w;
        }
    }
    return 0;
}

bool FakePrograms::isCloaked(WindowHandle w) {
    const auto it = info_.find(w);
    return it != info_.end() && it->second.cloaked;
}

ShowState FakePrograms::showState(WindowHandle w) { return desk_->windowState(w); }

int FakePrograms::compareText(std::string_view a, std::string_view b) {
    return compareSortKeys(a, b);
}

std::optional<IconPicture> FakePrograms::windowIcon(WindowHandle w) {
    windowIconsAsked.push_back(w);
    if (!desk_->isWindow(w) || !info_.count(w) || info_[w].hung) return std::nullopt;
    return info_[w].icon;
}

std::optional<IconPicture> FakePrograms::fileIcon(const std::string& path) {
    fileIconsAsked.push_back(path);
    const auto it = executableIcons.find(path);
    if (it == executableIcons.end()) return std::nullopt;
    return it->second;
}

bool FakePrograms::showInFolder(const std::string& path) {
    shownInFolder.push_back(path);
    return !path.empty();
}

}  // namespace veltrum::test
