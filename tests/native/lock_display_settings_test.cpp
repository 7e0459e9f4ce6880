#include <gtest/gtest.h>

#include <string>

#include "settings/settings_files.h"
#include "support/memory_files.h"

namespace veltrum {
namespace {

using test::MemoryFiles;

const std::string kDir = "C:\\Games\\";
const std::string kSet = "C:\\Games\\Veltrum.set";

LockDisplaySettings readFrom(const std::string& advanced) {
    MemoryFiles files;
    files.files[kSet] = "[Config]\r\nload=1\r\n[Advanced]\r\n" + advanced;
    return SetFile(files, kDir).lockDisplay();
}

TEST(LockDisplaySettings, WhatTheFileSays) {
    const struct {
        const char* advanced;
        LockDisplaySettings want;
    } cases[] = {
        {"", {true, false, 0xFF0000}},
        {"LockedIcon=0\r\n", {false, false, 0xFF0000}},
        {"LockedIcon=1\r\n", {true, false, 0xFF0000}},
        {"LockedIcon=off\r\n", {true, false, 0xFF0000}},  // malformed: the default, on
        {"Indicator=1\r\nIndicatorColor=00ff7f\r\n", {true, true, 0x00FF7F}},
        {"Indicator=2\r\n", {true, false, 0xFF0000}},
        {"indicator=1\r\nindicatorcolor=0080FF\r\n", {true, true, 0x0080FF}},  // names ignore case
        {"IndicatorColor=#00FF00\r\n", {true, false, 0xFF0000}},
        {"IndicatorColor=00FF0\r\n", {true, false, 0xFF0000}},
        {"IndicatorColor=00FF000\r\n", {true, false, 0xFF0000}},
        {"IndicatorColor=00FG00\r\n", {true, false, 0xFF0000}},
        {"IndicatorColor=\r\n", {true, false, 0xFF0000}},
        {"IndicatorColor=000000\r\n", {true, false, 0x000000}},
    };
    for (const auto& c : cases) EXPECT_EQ(readFrom(c.advanced), c.want) << c.advanced;
}

TEST(LockDisplaySettings, WritesKeepTheOtherKeysAndReadBack) {
    MemoryFiles files;
    files.files[kSet] = "[Advanced]\r\nClientArea=1\r\n";
    SetFile set(files, kDir);
    set.writeLockedIcon(false);
    set.writeIndicator(true);
    set.writeIndicatorColor(0x12AB0F);
    EXPECT_EQ(files.files[kSet],
              "[Advanced]\r\nClientArea=1\r\nLockedIcon=0\r\nIndicator=1\r\n"
              "IndicatorColor=12AB0F\r\n");
    EXPECT_EQ(set.lockDisplay(), (LockDisplaySettings{false, true, 0x12AB0F}));
    EXPECT_TRUE(set.advanced().clientArea);
}

TEST(LockDisplaySettings, ColourTextBothWays) {
    for (uint32_t rgb : {0x000000u, 0xFFFFFFu, 0x0A0B0Cu, 0xFF0000u}) {
        EXPECT_EQ(colorFromText(colorText(rgb)), rgb) << colorText(rgb);
    }
    EXPECT_EQ(colorText(0x00FF7F), "00FF7F");
}

}  // namespace
}  // namespace veltrum
