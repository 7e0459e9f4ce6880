#include "platform/win32/win32_internet.h"

#include <windows.h>

#include <wininet.h>  // after windows.h, which it needs

#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/win32/system_library.h"
#include "platform/win32/text.h"

namespace veltrum::win32 {

namespace {

constexpr wchar_t kAgent[] = L"MyApp";
constexpr DWORD kReadSize = 1024;
// Room left below the caller's frame for the calls still to come, VirtualAlloc's own among them.
constexpr ULONG_PTR kLiveStackMargin = 64 * 1024;

struct InternetApi {
    decltype(&InternetOpenW) open;
    decltype(&InternetOpenUrlW) openUrl;
    decltype(&HttpQueryInfoW) query;
    decltype(&InternetReadFile) read;
    decltype(&InternetCloseHandle) close;
    bool complete() const { return open && openUrl && query && read && close; }
};

const InternetApi& internetApi() {
    static const InternetApi api = [] {
        static const SystemLibrary library(L"wininet.dll");
        return InternetApi{library.function<decltype(&InternetOpenW)>("InternetOpenW"),
                           library.function<decltype(&InternetOpenUrlW)>("InternetOpenUrlW"),
                           library.function<decltype(&HttpQueryInfoW)>("HttpQueryInfoW"),
                           library.function<decltype(&InternetReadFile)>("InternetReadFile"),
                           library.function<decltype(&InternetCloseHandle)>("InternetCloseHandle")};
    }();
    return api;
}

// What the worker and the program share; it lives as long as either holds it.
struct FetchState {
    std::mutex lock;
    bool cancelled = false;
    HINTERNET session = nullptr;
    HINTERNET request = nullptr;
    std::function<void(FetchResult)> finished;
};

// Closes both handles (the program dropped the fetch, or it ended). Called with the lock held.
void closeHandles(FetchState& s) {
    if (s.request) internetApi().close(s.request);
    if (s.session) internetApi().close(s.session);
    s.request = nullptr;
    s.session = nullptr;
}

// Keeps a handle the worker has just got, unless the fetch was dropped meanwhile (then the
// handle is closed at once). False when the fetch was dropped.
bool keep(FetchState& s, HINTERNET handle, HINTERNET FetchState::* slot) {
    std::lock_guard guard(s.lock);
    if (s.cancelled) {
        if (handle) internetApi().close(handle);
        return false;
    }
    s.*slot = handle;
    return true;
}

// Hands back to the system the committed pages of this thread's stack below the live frames:
// nothing below them is read before it is written again, so their contents are of no use.
// Wine: Wine writes zeros over the 960 KB under a new thread's first frame as the thread starts, which
// keeps them resident for the thread's life and after it ends, until another thread ends; on
// Windows the committed part below the frames is a few pages, and usually nothing is handed back.
void releaseUnusedStack() {
    volatile char here = 0;
    const auto frame = reinterpret_cast<ULONG_PTR>(&here);
    if (frame < kLiveStackMargin) return;
    const ULONG_PTR top = (frame - kLiveStackMargin) & ~ULONG_PTR{0xfff};
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQuery(reinterpret_cast<const void*>(frame), &region, sizeof(region))) return;
    // From the stack's reserved bottom up: past the guard pages, to the readable-writable part.
    auto at = reinterpret_cast<ULONG_PTR>(region.AllocationBase);
    while (at < top && VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof(region))) {
        const auto end = at + region.RegionSize;
        if (region.State == MEM_COMMIT && region.Protect == PAGE_READWRITE) {
            // MEM_RESET keeps the pages committed and writable: a deeper call gets fresh pages.
            VirtualAlloc(region.BaseAddress, std::min(end, top) - at, MEM_RESET, PAGE_READWRITE);
            return;
        }
        at = end;
    }
}

void work(const std::shared_ptr<FetchState>& s, const std::wstring& address) {
    const InternetApi& api = internetApi();
    FetchResult result;
    HINTERNET session = api.open(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!keep(*s, session, &FetchState::session)) return;
    if (session) {
        HINTERNET request = api.openUrl(session, address.c_str(), nullptr, 0,
                                             INTERNET_FLAG_RELOAD, 0);
        if (!keep(*s, request, &FetchState::request)) return;
        if (request) {
            DWORD status = 0, length = sizeof(status);
            if (api.query(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                               &length, nullptr)) {
                result.status = static_cast<int>(status);
            }
            char buffer[kReadSize];
            bool complete = false;
            for (;;) {
                DWORD got = 0;
                if (!api.read(request, buffer, kReadSize, &got)) break;  // broke off
                if (got == 0) {
                    complete = true;
                    break;
                }
                const std::string_view chunk(buffer, got);
                const size_t zero = chunk.find('\0');
                result.body.append(chunk.substr(0, zero));
                if (zero != std::string_view::npos) {  // the text ends at its first zero byte
                    complete = true;
                    break;
                }
            }
            result.answered = complete;
            if (!complete) result.body.clear();
        }
    }
    std::lock_guard guard(s->lock);
    if (s->cancelled) return;
    closeHandles(*s);
    // Under the lock: once the program has dropped the fetch, this never runs.
    if (s->finished) s->finished(std::move(result));
}

class Win32PendingFetch final : public PendingFetch {
public:
    explicit Win32PendingFetch(std::shared_ptr<FetchState> state) : state_(std::move(state)) {}
    ~Win32PendingFetch() override {
        std::lock_guard guard(state_->lock);
        state_->cancelled = true;
        state_->finished = nullptr;
        // A call blocked on these handles returns with an error; the worker then ends by itself.
        closeHandles(*state_);
    }

private:
    std::shared_ptr<FetchState> state_;
};

}  // namespace

std::unique_ptr<PendingFetch> Win32Internet::fetch(const std::string& address,
                                                   std::function<void(FetchResult)> finished) {
    auto state = std::make_shared<FetchState>();
    if (!internetApi().complete()) {
        // No internet service: the fetch ends at once without an answer, as with no network.
        if (finished) finished(FetchResult{});
        return std::make_unique<Win32PendingFetch>(state);
    }
    state->finished = std::move(finished);
    std::thread([state, wide = toWide(address)] {
        releaseUnusedStack();
        work(state, wide);
        releaseUnusedStack();  // what the fetch itself used
    }).detach();
    return std::make_unique<Win32PendingFetch>(state);
}

}  // namespace veltrum::win32
