// No exception crosses a window procedure: what escapes the code run for a message is shown by
// the application's error box, as for a handler.
#pragma once

#include <exception>
#include <stdexcept>

#include "ui/application.h"

namespace veltrum::ui::win32 {

void reportException(const std::exception& e) noexcept;

// Runs f; returns false when it threw (the error was reported).
template <class F>
bool guarded(F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        reportException(e);
    } catch (...) {
        reportException(std::runtime_error("An unknown error occurred."));
    }
    return false;
}

}  // namespace veltrum::ui::win32
