// The whole program: the one place that knows every window. It builds the lock engine and the
// windows, created once in a fixed order and kept until the end, and wires who tells whom.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "ui/application.h"

namespace veltrum {

class LockEngine;
class TStartForm;
class Tfmain;
class TfGrab;
class TFselectWindow;
class Tfmessage;
class TfClose;
class TfRisiOkno;

struct ProgramOptions {
    std::string website = "https://pemberlo.example";  // the maker's web site
};

class Program {
public:
    Program(Desktop desktop, ui::Application& app, ProgramOptions options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the windows in their order. False when a copy started from the same path already
    // runs (it was brought to the front) and nothing was created.
    bool start();
    // The message loop, until the exit.
    void run() { app_.run(); }

    const std::string& exePath() const { return exePath_; }
    const std::string& programDir() const { return programDir_; }

    // The lock engine, and one instance per window in the order of creation (destroyed in
    // reverse, the engine last). Empty until start() has created them.
    std::unique_ptr<LockEngine> engine;
    std::unique_ptr<TStartForm> StartForm;
    std::unique_ptr<Tfmain> fmain;
    std::unique_ptr<TfGrab> fGrab;
    std::unique_ptr<TFselectWindow> FselectWindow;
    std::unique_ptr<Tfmessage> fmessage;
    std::unique_ptr<TfClose> fClose;
    std::unique_ptr<TfRisiOkno> fRisiOkno;

private:
    Desktop desktop_;
    ui::Application& app_;
    ProgramOptions options_;
    std::string exePath_;
    std::string programDir_;  // with its trailing separator
};

// The folder part of a full path, with its trailing separator.
std::string directoryOf(const std::string& path);

}  // namespace veltrum
