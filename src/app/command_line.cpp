/*
 * Turns command-line arguments into a command, and a command into one line of text and back.
 * parseCommandLine checks the first argument's prefix, then the argument count, then the name, and
 * lockTarget reads what follows "/lock". A bad input throws nothing: it comes back as the Invalid
 * kind with a message that quotes the offending argument. commandFromText splits its text at
 * blanks and goes through the same parser, so what commandText writes must stay within the
 * parser's syntax.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>

#include "lock/lock_engine.h"

namespace veltrum {

const char* const kCommandLineUsage =
    "Usage: Veltrum.exe [command]\n"
    "       Veltrum.com [command]\n"
    "\n"
    "  /lock [target]  lock the cursor; target is one of\n"
    "                    area       the user-defined area\n"
    "                    monitor1   the first monitor\n"
    "                    monitor2   the second monitor\n"
    "                    app        the chosen application's window\n"
    "                    monitor:N  monitor N, numbered as \"显示器详情\" numbers them,\n"
    "                               for this lock only\n"
    "                  without a target, the mode selected in the options\n"
    "  /unlock         free the cursor\n"
    "  /toggle         lock if unlocked, unlock if locked\n"
    "  /selectarea     draw an area and lock the cursor to it\n"
    "  /?              show this text\n"
    "\n"
    "Options may also start with '-'. A copy already running from the same folder carries the\n"
    "command out; otherwise the program starts and carries it out.\n"
    "Exit codes: 0 done, 1 the running copy did not answer, 2 command not understood.\n"
    "In cmd and PowerShell, \"Veltrum /lock\" runs Veltrum.com, the console launcher beside\n"
    "Veltrum.exe: it prints here and the console waits for its exit code, which it does not\n"
    "for Veltrum.exe.\n";

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, so each char passes as unsigned char; bytes of
    // UTF-8 text can be negative in a plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

CommandLine invalid(std::string error) {
    CommandLine c;
    c.kind = CommandLine::Kind::Invalid;
    c.error = std::move(error);
    return c;
}

// A lock target: the mode or the monitor, or an error.
bool lockTarget(const std::string& t, Command& c, std::string& error) {
    // Expects t in lower case already. These names set the mode, while "monitor:N" below sets the
    // monitor and leaves the mode empty.
    if (t == "area") c.mode = kUserDefined;
    if (t == "monitor1") c.mode = kMonitor1;
    if (t == "monitor2") c.mode = kMonitor2;
    if (t == "app") c.mode = kApplication;
    // Tests whether a mode was set, not its value, so a mode numbered 0 counts too.
    if (c.mode) return true;
    if (t.rfind("monitor:", 0) == 0) {
        const std::string n = t.substr(8);
        // Up to nine digits: any number an int holds from 1 on.
        const bool digits = !n.empty() && n.size() <= 9 &&
                            std::all_of(n.begin(), n.end(), [](unsigned char ch) {
                                return std::isdigit(ch) != 0;
                            });
        // The digit check keeps stoi from throwing: at most 999999999 reaches it. Anything else
        // becomes 0 and is refused below, as "monitor:0" is; "monitor:007" gives 7.
        const int number = digits ? std::stoi(n) : 0;
        if (number >= 1) {
            c.monitor = number;
            return true;
        }
        error = "monitor:" + n + ": not a monitor number (1, 2, ...)";
        return false;
    }
    error = "unknown lock target: " + t;
    return false;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return {};
    const std::string& first = args[0];
    // The size test comes first, so first[0] is not read from an empty argument, and a lone "/" is
    // refused.
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-')) {
        return invalid("not a command: " + first);
    }
    const std::string name = lower(std::string_view(first).substr(1));
    // How many arguments the name allows, itself included, which is also the index of the first
    // surplus one: "/lock area x" reports args[2], "x". An unknown name with an extra argument is
    // therefore reported for the argument, not the name.
    const size_t most = name == "lock" ? 2 : 1;
    if (args.size() > most) return invalid("unexpected argument: " + args[most]);

    CommandLine c;
    c.kind = CommandLine::Kind::Run;
    if (name == "?") {
        c.kind = CommandLine::Kind::Usage;
    } else if (name == "lock") {
        c.command.kind = CommandKind::Lock;
        if (args.size() == 2) {
            std::string error;
            if (!lockTarget(lower(args[1]), c.command, error)) return invalid(error);
        }
    } else if (name == "unlock") {
        c.command.kind = CommandKind::Unlock;
    } else if (name == "toggle") {
        c.command.kind = CommandKind::Toggle;
    } else if (name == "selectarea") {
        c.command.kind = CommandKind::SelectArea;
    } else {
        return invalid("unknown command: " + first);
    }
    return c;
}

std::string commandText(const Command& c) {
    switch (c.kind) {
        case CommandKind::Lock: {
            // Indexed by the mode's value, so the order must follow the mode constants, and the
            // words must be those lockTarget accepts.
            static constexpr const char* kTargets[kModeCount] = {"area", "monitor1", "monitor2",
                                                                 "app"};
            // The monitor goes first: when both are set, the mode is not written.
            if (c.monitor) return "/lock monitor:" + std::to_string(*c.monitor);
            // A mode outside the table is dropped, leaving plain "/lock".
            const bool target = c.mode && *c.mode >= 0 && *c.mode < kModeCount;
            return target ? std::string("/lock ") + kTargets[*c.mode] : "/lock";
        }
        case CommandKind::Unlock:
            return "/unlock";
        case CommandKind::Toggle:
            return "/toggle";
        case CommandKind::SelectArea:
            return "/selectarea";
    }
    return {};
}

std::optional<Command> commandFromText(std::string_view text) {
    std::vector<std::string> args;
    size_t at = 0;
    while (at < text.size()) {
        // With no blank left, find gives npos and min turns it into the text's end, so the last
        // word is taken and the loop stops.
        const size_t blank = std::min(text.find(' ', at), text.size());
        // Runs of blanks yield no empty arguments: "/lock  area" still gives two.
        if (blank > at) args.emplace_back(text.substr(at, blank - at));
        at = blank + 1;
    }
    const CommandLine c = parseCommandLine(args);
    // Usage and Invalid carry no command to run, so they give nothing, and the error message is
    // lost here.
    if (c.kind != CommandLine::Kind::Run) return std::nullopt;
    return c.command;
}

}  // namespace veltrum
