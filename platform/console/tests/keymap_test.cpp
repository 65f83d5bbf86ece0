// The key table: host presses and script key names to BIOS codes.
#include "platform/console/keymap.h"

#include <gtest/gtest.h>

namespace console::keymap {
namespace {

struct Case {
    const char* name;  // script name; the same key pressed on the host must agree
    int code, scan;
};

// The keys the programs act on, and the corners of the table.
constexpr Case kCases[] = {
    {"Enter", 13, 0},      {"Ctrl+Enter", 10, 0},  {"Esc", 27, 0},       {"Backspace", 8, 0},
    {"Tab", 9, 0},         {"Shift+Tab", 0, 15},   {"F1", 0, 59},        {"F9", 0, 67},
    {"F10", 0, 68},        {"F11", 0, 133},        {"F12", 0, 134},      {"Shift+F1", 0, 84},
    {"Ctrl+F10", 0, 103},  {"Alt+F12", 0, 140},    {"Home", 0, 71},      {"Up", 0, 72},
    {"PgUp", 0, 73},       {"Left", 0, 75},        {"Right", 0, 77},     {"End", 0, 79},
    {"Down", 0, 80},       {"PgDn", 0, 81},        {"Ins", 0, 82},       {"Del", 0, 83},
    {"Ctrl+Left", 0, 115}, {"Ctrl+Right", 0, 116}, {"Ctrl+End", 0, 117}, {"Ctrl+PgDn", 0, 118},
    {"Ctrl+Home", 0, 119}, {"Ctrl+PgUp", 0, 132},  {"Alt+Q", 0, 16},     {"Alt+P", 0, 25},
    {"Alt+A", 0, 30},      {"Alt+L", 0, 38},       {"Alt+Z", 0, 44},     {"Alt+M", 0, 50},
    {"alt+x", 0, 45},      {"Alt+1", 0, 120},      {"Alt+9", 0, 128},    {"Alt+0", 0, 129},
    {"Alt+-", 0, 130},     {"Alt+=", 0, 131},      {"Ctrl+A", 1, 0},     {"Ctrl+Z", 26, 0},
    {"Shift+a", 'A', 0},   {"Space", ' ', 0},      {"a", 'a', 0},        {"A", 'A', 0},
    {"#", '#', 0},         {"0", '0', 0},          {"enter", 13, 0},
};

TEST(KeyMap, ScriptNamesGiveTheBiosCodes) {
    for (const Case& c : kCases) {
        const auto key = keyByName(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(key->code, c.code) << c.name;
        EXPECT_EQ(key->scan, c.scan) << c.name;
    }
}

TEST(KeyMap, NamesWithoutABiosCodeAreRefused) {
    for (const char* name : {"", "F13", "Ctrl+1", "Alt+.", "Enterr", "Ctrl+", "\x7f", "Alt+"})
        EXPECT_FALSE(keyByName(name).has_value()) << name;
}

TEST(KeyMap, HostPressesFollowTheModifiers) {
    HostPress left{HostKey::kLeft};
    EXPECT_EQ(biosKey(left)->scan, 75);
    left.shift = true;
    EXPECT_EQ(biosKey(left)->scan, 75) << "Shift leaves the cursor keys alone";
    left.ctrl = true;
    EXPECT_EQ(biosKey(left)->scan, 115);
    HostPress letter{HostKey::kChar, 'g', false, false, true};
    EXPECT_EQ(biosKey(letter)->scan, 34) << "Alt+G";
    letter.alt = false;
    letter.ctrl = true;
    EXPECT_EQ(biosKey(letter)->code, 7) << "Ctrl+G";
    EXPECT_FALSE(biosKey(HostPress{}).has_value());
    EXPECT_FALSE(biosKey(HostPress{HostKey::kChar, ';', false, false, true}).has_value());
}

}  // namespace
}  // namespace console::keymap
