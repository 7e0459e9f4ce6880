#include "ui/win32/native_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/text.h"
#include "ui/form.h"
#include "ui/win32/form_window.h"
#include "ui/win32/guard.h"
#include "ui/win32/win32_backend.h"

namespace veltrum::ui::win32 {

using veltrum::win32::toWide;

namespace {

// Without the visual theme a check box draws its caption in the WM_CTLCOLORSTATIC colour (the
// themed one ignores it). The library comes from the system folder only.
void disableVisualTheme(HWND h) {
    using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const SetWindowThemeFn setWindowTheme = [] {
        HMODULE uxtheme = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        FARPROC proc = uxtheme ? GetProcAddress(uxtheme, "SetWindowTheme") : nullptr;
        return reinterpret_cast<SetWindowThemeFn>(reinterpret_cast<void (*)()>(proc));
    }();
    if (setWindowTheme) setWindowTheme(h, L"", L"");
}

// Keys with the E0 prefix: without HOTKEYF_EXT the hot-key field names their numeric-pad twins.
bool isExtendedKey(BYTE vk) {
    switch (vk) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_SNAPSHOT:
        case VK_INSERT:
        case VK_DELETE:
        case VK_DIVIDE:
        case VK_NUMLOCK:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
            return true;
        default:
            return false;
    }
}

}  // namespace

WORD toHotKeyControl(uint16_t toolkit) {
    const BYTE vk = LOBYTE(toolkit);
    BYTE modifiers = 0;
    if (toolkit & 0x2000) modifiers |= HOTKEYF_SHIFT;
    if (toolkit & 0x4000) modifiers |= HOTKEYF_CONTROL;
    if (toolkit & 0x8000) modifiers |= HOTKEYF_ALT;
    if (isExtendedKey(vk)) modifiers |= HOTKEYF_EXT;
    return MAKEWORD(vk, modifiers);
}

uint16_t fromHotKeyControl(WORD native) {
    const BYTE modifiers = HIBYTE(native);
    uint16_t v = LOBYTE(native);
    if (modifiers & HOTKEYF_SHIFT) v |= 0x2000;
    if (modifiers & HOTKEYF_CONTROL) v |= 0x4000;
    if (modifiers & HOTKEYF_ALT) v |= 0x8000;
    return v;
}

NativeChildren::NativeChildren(FormWindow& owner) : owner_(owner) {}

HWND NativeChildren::handle(const Control& c) const {
    auto it = entries_.find(&c);
    return it == entries_.end() ? nullptr : it->second.hwnd;
}

Control* NativeChildren::control(HWND h) const {
    auto it = controls_.find(h);
    return it == controls_.end() ? nullptr : it->second;
}

std::vector<HWND> NativeChildren::scrollBoxWindows() const {
    std::vector<HWND> boxes;
    for (const auto& [c, e] : entries_) {
        if (e.kind == ControlKind::ScrollBox) boxes.push_back(e.hwnd);
    }
    return boxes;
}

std::vector<HWND> NativeChildren::windows() const {
    std::vector<HWND> all;
    all.reserve(entries_.size());
    for (const auto& [c, e] : entries_) all.push_back(e.hwnd);
    return all;
}

void NativeChildren::added(const Control& c) {
    // A window at this address belonged to a control that was freed unannounced.
    auto it = entries_.find(&c);
    if (it == entries_.end()) return;
    const HWND h = it->second.hwnd;
    controls_.erase(h);
    entries_.erase(it);
    DestroyWindow(h);
}

void NativeChildren::removed(const Control& c) {
    std::vector<HWND> doomed;
    if (auto it = entries_.find(&c); it != entries_.end()) {
        doomed.push_back(it->second.hwnd);
        entries_.erase(it);
    }
    if (ancestorsOfNatives_.erase(&c) > 0) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            const auto& up = it->second.ancestors;
            if (std::find(up.begin(), up.end(), &c) != up.end()) {
                doomed.push_back(it->second.hwnd);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The maps forget the windows first: what they send while they go reaches no control.
    for (HWND h : doomed) controls_.erase(h);
    for (HWND h : doomed) DestroyWindow(h);
}

// --- creating and updating ---

void NativeChildren::sync() {
    if (walking_) return;  // a window's message during the walk asked for another one
    struct Walking {
        bool& flag;
        explicit Walking(bool& f) : flag(f) { flag = true; }
        ~Walking() { flag = false; }
    } walking(walking_);
    hints_ = false;
    std::vector<const Control*> path;
    walk(owner_.form(), owner_.form(), path, true, true);
}

void NativeChildren::walk(Control& parent, Control& host, std::vector<const Control*>& path,
                          bool visible, bool enabled) {
    path.push_back(&parent);
    for (Control* c : parent.children()) {
        if (!c->hint().empty()) hints_ = true;
        const bool v = visible && c->visible(), e = enabled && c->enabled();
        if (c->isNative()) {
            auto it = entries_.find(c);
            if (it == entries_.end() && !nearView(*c, host)) continue;
            Entry& entry = it != entries_.end() ? it->second : ensure(*c, host, path);
            apply(entry, *c, v, e);
            if (c->kind() == ControlKind::ScrollBox) walk(*c, *c, path, v, e);
        } else {
            walk(*c, host, path, v, e);
        }
    }
    path.pop_back();
}

NativeChildren::Entry& NativeChildren::ensure(Control& c, const Control& host,
                                              const std::vector<const Control*>& path) {
    if (auto it = entries_.find(&c); it != entries_.end()) return it->second;
    const HWND parent = &host == &owner_.form() ? owner_.hwnd() : handle(host);
    const HWND h = create(c, parent);
    if (!h) throw std::runtime_error("Unable to create a window.");
    Entry& e = entries_[&c];
    e.hwnd = h;
    e.kind = c.kind();
    e.host = &host;
    e.ancestors = path;
    e.tabStop = c.tabStop();
    controls_[h] = &c;
    ancestorsOfNatives_.insert(path.begin(), path.end());
    if (c.kind() != ControlKind::ScrollBox) {
        SetPropW(h, kPropForm, &owner_);
        SetPropW(h, kPropProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(h, GWLP_WNDPROC)));
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NativeChildren::childProc));
    }
    return e;
}

bool NativeChildren::nearView(const Control& c, const Control& host) {
    if (host.kind() != ControlKind::ScrollBox) return true;
    const int top = offsetIn(c, host).y, view = host.height();
    return top + c.height() > -view && top < 2 * view;
}

HWND NativeChildren::materialize(Control& c) {
    if (HWND h = handle(c)) return h;
    std::vector<const Control*> path;  // the form down to c's parent
    Control* host = nullptr;
    for (Control* p = c.parent(); p; p = p->parent()) {
        path.insert(path.begin(), p);
        if (!host && p->kind() == ControlKind::ScrollBox) host = p;
    }
    if (host) {
        materialize(*host);
    } else {
        host = &owner_.form();
    }
    ensure(c, *host, path);
    update(c);
    return handle(c);
}

HWND NativeChildren::create(Control& c, HWND parent) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (c.tabStop() ? WS_TABSTOP : 0);
    DWORD ex = 0;
    const wchar_t* cls = L"BUTTON";
    void* param = nullptr;
    switch (c.kind()) {
        case ControlKind::Button:
            style |= BS_OWNERDRAW;
            break;
        case ControlKind::CheckBox:
            style |= BS_CHECKBOX;  // not automatic: the toolkit toggles it
            break;
        case ControlKind::RadioButton:
            // Not automatic: the toolkit checks it and clears the rest of its group, whatever
            // windows lie between them.
            style |= BS_RADIOBUTTON;
            break;
        case ControlKind::HotKeyEdit:
            cls = HOTKEY_CLASSW;
            ex = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Memo: {
            const auto& memo = static_cast<const Memo&>(c);
            cls = L"EDIT";
            style |= ES_MULTILINE | ES_AUTOVSCROLL | (memo.readOnly ? ES_READONLY : 0) |
                     (memo.verticalScrollBar ? WS_VSCROLL : 0);
            ex = memo.border ? WS_EX_CLIENTEDGE : 0;
            break;
        }
        case ControlKind::ScrollBox:
            cls = kScrollBoxClass;
            style |= WS_VSCROLL | WS_CLIPCHILDREN |
                     (static_cast<ScrollBox&>(c).scrollsHorizontally ? WS_HSCROLL : 0);
            ex = WS_EX_CONTROLPARENT;
            param = &owner_;
            break;
        default:
            return nullptr;
    }
    owner_.backend().ensureCommonControls();
    return CreateWindowExW(ex, cls, L"", style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(nextId_++), owner_.backend().instance(), param);
}

void NativeChildren::apply(Entry& e, Control& c, bool visible, bool enabled) {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    const Scale s = owner_.scale();
    const Point o = offsetIn(c, *e.host);
    const RECT r = s.px(Rect{o.x, o.y, o.x + c.width(), o.y + c.height()});
    const bool inReach = nearView(c, *e.host);
    if (inReach && !EqualRect(&r, &e.rect)) {
        SetWindowPos(e.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        e.rect = r;
    }
    if (enabled != e.enabled) {
        EnableWindow(e.hwnd, enabled);
        e.enabled = enabled;
    }
    const ControlKind kind = c.kind();
    if (kind == ControlKind::RadioButton) {
        // The button moves the tab stop itself as it is checked: the toolkit's group decides.
        const int checked = static_cast<RadioButton&>(c).checked() ? BST_CHECKED : BST_UNCHECKED;
        if (checked != e.checked) {
            SendMessageW(e.hwnd, BM_SETCHECK, checked, 0);
            e.checked = checked;
            e.tabStop = (GetWindowLongPtrW(e.hwnd, GWL_STYLE) & WS_TABSTOP) != 0;
        }
    }
    if (c.tabStop() != e.tabStop) {
        const LONG_PTR style = GetWindowLongPtrW(e.hwnd, GWL_STYLE);
        SetWindowLongPtrW(e.hwnd, GWL_STYLE,
                          c.tabStop() ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
        e.tabStop = c.tabStop();
    }
    const bool hasText = kind == ControlKind::Button || kind == ControlKind::CheckBox ||
                         kind == ControlKind::RadioButton || kind == ControlKind::Memo;
    if (hasText && c.caption() != e.caption) {
        SetWindowTextW(e.hwnd, toWide(c.caption()).c_str());
        e.caption = c.caption();
    }
    if (kind != ControlKind::ScrollBox && kind != ControlKind::Button) {
        const HFONT font = owner_.backend().fonts().get(c.font(), s);
        if (font != e.font) {
            SendMessageW(e.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            e.font = font;
        }
    }
    switch (kind) {
        case ControlKind::CheckBox: {
            const int checked = static_cast<CheckBox&>(c).checked() ? BST_CHECKED : BST_UNCHECKED;
            if (checked != e.checked) {
                SendMessageW(e.hwnd, BM_SETCHECK, checked, 0);
                e.checked = checked;
            }
            if (!e.themeOff && c.font().color != colors::kBlack) {
                disableVisualTheme(e.hwnd);
                e.themeOff = true;
            }
            break;
        }
        case ControlKind::RadioButton:
            if (!e.themeOff && c.font().color != colors::kBlack) {
                disableVisualTheme(e.hwnd);
                e.themeOff = true;
            }
            break;
        case ControlKind::HotKeyEdit: {
            const int value = static_cast<HotKeyEdit&>(c).hotKey();
            if (value != e.hotKey) {
                SendMessageW(e.hwnd, HKM_SETHOTKEY, toHotKeyControl(static_cast<uint16_t>(value)),
                             0);
                e.hotKey = value;
            }
            break;
        }
        case ControlKind::Memo: {
            const int readOnly = static_cast<Memo&>(c).readOnly ? 1 : 0;
            if (readOnly != e.readOnly) {
                SendMessageW(e.hwnd, EM_SETREADONLY, readOnly, 0);
                e.readOnly = readOnly;
            }
            break;
        }
        case ControlKind::ScrollBox:
            applyScroll(e, static_cast<ScrollBox&>(c));
            break;
        default:
            break;
    }
    const bool shown = visible && inReach;
    if (shown != e.visible) {
        ShowWindow(e.hwnd, shown ? SW_SHOWNA : SW_HIDE);
        e.visible = shown;
    }
    syncing_ = wasSyncing;
}

namespace {

// One scroll bar of a box, set only when it changed (each call redraws the bar).
void setScrollBar(HWND hwnd, int bar, int content, int view, int pos, SCROLLINFO& applied) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = std::max(0, content - 1);
    si.nPage = static_cast<UINT>(std::max(0, view));
    si.nPos = pos;
    if (applied.cbSize != 0 && si.nMax == applied.nMax && si.nPage == applied.nPage &&
        si.nPos == applied.nPos) {
        return;
    }
    SetScrollInfo(hwnd, bar, &si, TRUE);
    applied = si;
}

}  // namespace

void NativeChildren::applyScroll(Entry& e, ScrollBox& box) {
    setScrollBar(e.hwnd, SB_VERT, box.contentHeight(), box.viewHeight(), box.scrollY(), e.scroll);
    if (box.scrollsHorizontally) {
        setScrollBar(e.hwnd, SB_HORZ, box.contentWidth(), box.viewWidth(), box.scrollX(),
                     e.scrollX);
    }
}

void NativeChildren::update(Control& c) {
    auto it = entries_.find(&c);
    if (it == entries_.end()) return;
    bool visible = true, enabled = true;
    for (const Control* n = &c; n && n->kind() != ControlKind::Form; n = n->parent()) {
        visible = visible && n->visible();
        enabled = enabled && n->enabled();
    }
    apply(it->second, c, visible, enabled);
    // The look (hover, pressed, colours, font) is painted again; not while it is being drawn.
    if (c.kind() != ControlKind::ScrollBox && &c != painting_) {
        InvalidateRect(it->second.hwnd, nullptr, c.kind() != ControlKind::Button);
    }
}

}  // namespace veltrum::ui::win32
