// System-wide shortcuts: a registration per receiver window, WM_HOTKEY through the message queue.
#include "platform/win32/win32_hot_keys.h"

#include <windows.h>

#include "platform/win32/window_class.h"

// The program's modifier flags are the system's: they pass to RegisterHotKey as they are.
static_assert(veltrum::kModAlt == MOD_ALT && veltrum::kModControl == MOD_CONTROL &&
              veltrum::kModShift == MOD_SHIFT);

namespace veltrum::win32 {
namespace {

constexpr wchar_t kReceiverClass[] = L"VeltrumHotKeyReceiver";
// Every receiver registers this identifier on its own window; the one that arrives is not
// examined.
constexpr int kHotKeyId = 0;

class Receiver final : public HotKeyReceiver {
public:
    explicit Receiver(std::function<void()> onHotKey) : onHotKey_(std::move(onHotKey)) {}
    ~Receiver() override {
        if (!hwnd_) return;
        unregisterHotKey();
        DestroyWindow(hwnd_);
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    bool registerHotKey(unsigned modifiers, unsigned virtualKey) override {
        if (!window()) return false;
        return RegisterHotKey(hwnd_, kHotKeyId, modifiers, virtualKey) != 0;
    }
    void unregisterHotKey() override {
        if (hwnd_) UnregisterHotKey(hwnd_, kHotKeyId);
    }

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && msg == WM_HOTKEY && self->onHotKey_) {
            // The handler reports its own errors; none crosses the window procedure.
            try {
                self->onHotKey_();
            } catch (...) {
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

private:
    // The receiver's window: no size, no content, its parent the desktop; made on the thread
    // that registers, whose message queue then receives the presses.
    HWND window() {
        if (!hwnd_) {
            hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kReceiverClass, L"", WS_POPUP, 0, 0, 0, 0,
                                    GetDesktopWindow(), nullptr, GetModuleHandleW(nullptr), this);
        }
        return hwnd_;
    }

    HWND hwnd_ = nullptr;
    std::function<void()> onHotKey_;
};

}  // namespace

Win32HotKeys::Win32HotKeys() { registerWindowClass(kReceiverClass, &Receiver::windowProc); }

std::unique_ptr<HotKeyReceiver> Win32HotKeys::createReceiver(std::function<void()> onHotKey) {
    return std::make_unique<Receiver>(std::move(onHotKey));
}

bool Win32HotKeys::keyDown(unsigned virtualKey) {
    return (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0;
}

}  // namespace veltrum::win32
