#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "lock/lock_engine.h"

namespace veltrum {
namespace {

using Kind = CommandLine::Kind;

struct Case {
    std::vector<std::string> args;
    Kind kind;
    Command command{};
};

TEST(CommandLineParse, GoodAndBadCommandLines) {
    const Case cases[] = {
        {{}, Kind::Start},
        {{"/?"}, Kind::Usage},
        {{"-?"}, Kind::Usage},
        {{"/lock"}, Kind::Run, {CommandKind::Lock, std::nullopt}},
        {{"/lock", "area"}, Kind::Run, {CommandKind::Lock, kUserDefined}},
        {{"/LOCK", "Monitor1"}, Kind::Run, {CommandKind::Lock, kMonitor1}},
        {{"-lock", "monitor2"}, Kind::Run, {CommandKind::Lock, kMonitor2}},
        {{"/lock", "APP"}, Kind::Run, {CommandKind::Lock, kApplication}},
        // A monitor by its number, any the running copy may report, for this lock only; the
        // modes stay as the options dialog's.
        {{"/lock", "monitor:1"}, Kind::Run, {CommandKind::Lock, std::nullopt, 1}},
        {{"/lock", "Monitor:2"}, Kind::Run, {CommandKind::Lock, std::nullopt, 2}},
        {{"/lock", "monitor:3"}, Kind::Run, {CommandKind::Lock, std::nullopt, 3}},
        {{"/lock", "monitor:07"}, Kind::Run, {CommandKind::Lock, std::nullopt, 7}},
        {{"/lock", "monitor:123456789"}, Kind::Run, {CommandKind::Lock, std::nullopt, 123456789}},
        {{"/unlock"}, Kind::Run, {CommandKind::Unlock, std::nullopt}},
        {{"-Toggle"}, Kind::Run, {CommandKind::Toggle, std::nullopt}},
        {{"/selectarea"}, Kind::Run, {CommandKind::SelectArea, std::nullopt}},
        // Not understood.
        {{"/lock", "monitor:0"}, Kind::Invalid},
        {{"/lock", "monitor:"}, Kind::Invalid},
        {{"/lock", "monitor:-1"}, Kind::Invalid},
        {{"/lock", "monitor:1x"}, Kind::Invalid},
        {{"/lock", "monitor:99999999999"}, Kind::Invalid},
        {{"/lock", "monitor:000"}, Kind::Invalid},
        {{"/lock", "monitor:+3"}, Kind::Invalid},
        {{"/lock", "monitor: 3"}, Kind::Invalid},
        {{"/lock", "monitor:3", "4"}, Kind::Invalid},
        {{"/lock", "monitor3"}, Kind::Invalid},
        {{"/lock", "area", "now"}, Kind::Invalid},
        {{"/unlock", "area"}, Kind::Invalid},
        {{"/toggle", "/toggle"}, Kind::Invalid},
        {{"/?", "lock"}, Kind::Invalid},
        {{"lock"}, Kind::Invalid},
        {{"/"}, Kind::Invalid},
        {{"-"}, Kind::Invalid},
        {{""}, Kind::Invalid},
        {{"/locks"}, Kind::Invalid},
        {{"--lock"}, Kind::Invalid},
        {{"/lock=area"}, Kind::Invalid},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += "[" + a + "]";
        const CommandLine got = parseCommandLine(c.args);
        EXPECT_EQ(got.kind, c.kind) << line;
        if (c.kind == Kind::Run) {
            EXPECT_EQ(got.command, c.command) << line;
        }
        // A command not understood says what, in one line.
        if (c.kind == Kind::Invalid) {
            EXPECT_FALSE(got.error.empty()) << line;
            EXPECT_EQ(got.error.find('\n'), std::string::npos) << line;
        }
    }
}

TEST(CommandLineParse, TheErrorNamesWhatWasNotUnderstood) {
    EXPECT_NE(parseCommandLine({"/lock", "monitor:0"}).error.find("monitor:0"), std::string::npos);
    EXPECT_NE(parseCommandLine({"/frobnicate"}).error.find("/frobnicate"), std::string::npos);
    EXPECT_NE(parseCommandLine({"/toggle", "twice"}).error.find("twice"), std::string::npos);
}

TEST(CommandLineHandOver, EveryCommandReadsBackFromItsText) {
    const Command commands[] = {
        {CommandKind::Lock, std::nullopt},   {CommandKind::Lock, kUserDefined},
        {CommandKind::Lock, kMonitor1},      {CommandKind::Lock, kMonitor2},
        {CommandKind::Lock, kApplication},   {CommandKind::Unlock, std::nullopt},
        {CommandKind::Toggle, std::nullopt},               {CommandKind::SelectArea, std::nullopt},
        {CommandKind::Lock, std::nullopt, 3},              {CommandKind::Lock, std::nullopt, 12},
    };
    for (const Command& c : commands) {
        EXPECT_EQ(commandFromText(commandText(c)), c) << commandText(c);
    }
}

TEST(CommandLineHandOver, TextThatIsNoCommandIsRefused) {
    for (const char* text : {"", "/?", "/lock monitor:x", "toggle", "/toggle extra", "/unlock\n"}) {
        EXPECT_EQ(commandFromText(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace veltrum
