// The whole program: the one place that knows every window. It builds the lock engine and the
// windows, created once in a fixed order and kept until the end, and wires who tells whom.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/desktop.h"
#include "settings/settings_folder.h"
#include "ui/application.h"

namespace veltrum {

class LockEngine;
class AutoLock;
class TStartForm;
class Tfmain;
class TfGrab;
class TFHOT;
class TFselectWindow;
class Tfmessage;
class TfClose;
class TfRisiOkno;
class TfDetail;
class Tfabout;
class TfOurApps;
class AdvancedOptionsWindow;
class EdgeFrameWindow;
class LockIndicator;

struct ProgramOptions {
    std::string website = "https://pemberlo.example";  // the maker's web site
    std::string socialPage = "https://social.pemberlo.example/veltrum";  // the maker's social page
};

class Program {
public:
    Program(Desktop desktop, ui::Application& app, ProgramOptions options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the windows in their order, then carries the command out when there is one. False
    // when a copy started from the same path already runs and nothing was created: that copy was
    // brought to the front, or handed the command (claimed() tells whether it took it).
    bool start(std::optional<Command> command = std::nullopt);
    Claim claimed() const { return claimed_; }
    // A command from this start's command line, or handed over by a later start.
    void carryOut(const Command& c);
    // The message loop, until the exit.
    void run() { app_.run(); }

    const std::string& exePath() const { return exePath_; }
    const std::string& programDir() const { return programDir_; }
    // Where the settings files are written: the program folder, or the per-user folder when
    // the program folder cannot be written.
    const std::string& settingsDir() const { return settingsDir_; }

    // The lock engine, the auto-lock rules, and one instance per window in the order of creation (destroyed in
    // reverse, the engine last). Empty until start() has created them.
    std::unique_ptr<LockEngine> engine;
    // The auto-lock rules over the engine; the advanced options window hands the user's changes
    // to its applyAdvancedSettings.
    std::unique_ptr<AutoLock> autoLock;
    std::unique_ptr<TStartForm> StartForm;
    std::unique_ptr<Tfmain> fmain;
    std::unique_ptr<TfGrab> fGrab;
    std::unique_ptr<TFHOT> FHOT;
    std::unique_ptr<TFselectWindow> FselectWindow;
    std::unique_ptr<Tfmessage> fmessage;
    std::unique_ptr<TfClose> fClose;
    std::unique_ptr<TfRisiOkno> fRisiOkno;
    std::unique_ptr<Tfabout> fabout;
    std::unique_ptr<TfDetail> fDetail;
    std::unique_ptr<AdvancedOptionsWindow> advancedOptions;
    std::unique_ptr<TfOurApps> fOurApps;
    // The edge indicator: its rules and its window.
    std::unique_ptr<LockIndicator> indicator;
    std::unique_ptr<EdgeFrameWindow> edgeFrame;

private:
    Desktop desktop_;
    // The program folder's files, kept in a per-user folder when the program folder cannot be
    // written: every window and the engine get these, never the desktop's plain files.
    ProgramFolderFiles files_;
    ui::Application& app_;
    ProgramOptions options_;
    std::string exePath_;
    std::string programDir_;  // with its trailing separator
    std::string settingsDir_;
    Claim claimed_ = Claim::Ours;
    bool listening_ = false;
    // Expires with the program: a command posted and still waiting then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    void carryOutSoon(const Command& c);
    // Every window's texts in the program's language, after the user chose another.
    void showTexts();
};

// The folder part of a full path, with its trailing separator.
std::string directoryOf(const std::string& path);

}  // namespace veltrum
