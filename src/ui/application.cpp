#include "ui/application.h"

#include <algorithm>
#include <stdexcept>

#include "ui/form.h"

namespace veltrum::ui {

namespace {
Application* instance = nullptr;
}

Application& app() {
    if (!instance) throw std::logic_error("no application");
    return *instance;
}

Application::Application(Backend& backend) : backend_(backend), previous_(instance) {
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = previous_;
}

void Application::run() {
    backend_.runUntil([this] { return terminated_; });
}

void Application::terminate() {
    terminated_ = true;
    backend_.wake();
}

bool Application::queryEndSession() {
    bool canClose = true;
    if (mainForm_ && mainForm_->onCloseQuery) handle([&] { mainForm_->onCloseQuery(canClose); });
    return canClose;
}

void Application::endSession() {
    if (mainForm_ && mainForm_->onClose) handle(mainForm_->onClose);
    terminate();
}

void Application::sessionLockChanged(bool locked) {
    if (onSessionLock) handle([&] { onSessionLock(locked); });
}

void Application::listenForSessionLock() {
    const bool granted = backend_.listenForSessionLock();
    if (!granted && !sessionRetry_) {
        sessionRetry_ = std::make_unique<Timer>(kSessionRetryMs, false);
        sessionRetry_->onTimer = [this] { listenForSessionLock(); };
    }
    if (sessionRetry_) sessionRetry_->setEnabled(!granted);
}

int Application::messageBox(Form* owner, std::string_view text, std::string_view caption,
                            unsigned flags) {
    return backend_.messageBox(owner, text, caption.empty() ? std::string_view(title) : caption,
                               flags);
}

void Application::showException(const std::exception& e) {
    backend_.messageBox(nullptr, e.what(), title, mb::kOk | mb::kIconError);
}

void Application::handle(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showException(std::runtime_error("An unknown error occurred."));
    }
}

void Application::post(std::function<void()> handler) {
    backend_.post([this, handler = std::move(handler)] { handle(handler); });
}

void Application::formCreated(Form& f) {
    forms_.push_back(&f);
    if (!mainForm_) mainForm_ = &f;
}

void Application::formDestroyed(Form& f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &f), forms_.end());
    if (mainForm_ == &f) mainForm_ = nullptr;
}

}  // namespace veltrum::ui
