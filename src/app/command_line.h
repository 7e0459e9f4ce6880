// The commands a start of the program can carry: lock, unlock, toggle, select an area. A copy
// already running from the same folder is handed the command; otherwise the program starts and
// carries it out once its windows exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum {

enum class CommandKind { Lock, Unlock, Toggle, SelectArea };

struct Command {
    CommandKind kind = CommandKind::Toggle;
    // For a lock: the mode it locks to (LockMode), or none to lock the mode selected now.
    std::optional<int> mode;
    // For a lock to a monitor by its number (from 1, as the monitor details window numbers
    // them): that monitor, for this lock only. Whether the system reports it, the running copy
    // finds out.
    std::optional<int> monitor = std::nullopt;
    friend bool operator==(const Command&, const Command&) = default;
};

// What a command line asks for.
struct CommandLine {
    enum class Kind {
        Start,    // no argument: the program as it always starts
        Run,      // a command: handed over or carried out
        Usage,    // "/?": the usage on the standard output, exit 0
        Invalid,  // not understood: error on the standard error, exit 2, no window
    };
    Kind kind = Kind::Start;
    Command command;    // when Run
    std::string error;  // when Invalid: one line saying what was not understood
};

// The arguments after the program's name. Options start with '/' or '-' and ignore case.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The command as the text one copy hands another, which parseCommandLine reads back when split
// at its blanks.
std::string commandText(const Command& c);
// That text read back; nothing when it is not a command.
std::optional<Command> commandFromText(std::string_view text);

// The usage, as "/?" prints it.
extern const char* const kCommandLineUsage;

// Exit codes of a start with a command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNotHandedOver = 1;  // a running copy did not take the command in time
inline constexpr int kExitNotUnderstood = 2;

}  // namespace veltrum
