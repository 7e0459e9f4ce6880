// The application: its forms, the event loop, nested modal loops, message boxes and the error box.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backend.h"
#include "ui/timer.h"

namespace veltrum::ui {

class Application {
public:
    explicit Application(Backend& backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Backend& backend() { return backend_; }

    // The title of the error box and of message boxes without a caption.
    std::string title;

    // The first form created is the main form unless another is set.
    Form* mainForm() const { return mainForm_; }
    void setMainForm(Form& f) { mainForm_ = &f; }
    const std::vector<Form*>& forms() const { return forms_; }

    // Runs the event loop until terminate() (or the main form's close).
    void run();
    void terminate();
    bool terminated() const { return terminated_; }
    void processMessages() { backend_.processMessages(); }
    // Runs a handler on the user-interface thread through the loop; callable from any thread
    // (a worker hands its result back this way). An exception goes to the error box.
    void post(std::function<void()> handler);

    int messageBox(Form* owner, std::string_view text, std::string_view caption, unsigned flags);
    // The system's colour dialog opened on `initial`: the chosen colour, nothing on cancel.
    std::optional<Color> chooseColor(Form* owner, Color initial) {
        return backend_.chooseColor(owner, initial);
    }
    // The application's error box: the message of an exception that escaped a handler.
    void showException(const std::exception& e);

    // Windows is shutting down or the user logs off: the main form's close query runs (it saves
    // what must survive); true lets the session end.
    bool queryEndSession();
    // The session ends: the main form closes and the loop ends.
    void endSession();
    // The user's session was locked (true) or unlocked (false): runs onSessionLock.
    void sessionLockChanged(bool locked);
    std::function<void(bool locked)> onSessionLock;
    // Asks the system for the session's lock and unlock; while it refuses (early at logon), asks
    // again every kSessionRetryMs until it grants.
    void listenForSessionLock();
    static constexpr int kSessionRetryMs = 1000;

    // Runs an event handler: an exception that escapes it is shown by the error box and the
    // program goes on.
    void handle(const std::function<void()>& handler);

private:
    friend class Form;
    void formCreated(Form& f);
    void formDestroyed(Form& f);

    Backend& backend_;
    Application* previous_;  // the one to restore when this one ends
    Form* mainForm_ = nullptr;
    std::vector<Form*> forms_;
    bool terminated_ = false;
    std::unique_ptr<Timer> sessionRetry_;  // made at the first refusal
};

// The application: the Application object created last that still lives.
Application& app();

}  // namespace veltrum::ui
