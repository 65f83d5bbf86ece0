// A small, consistent menu database for the program tests: the root page with the icon editor
// (B01), a resident icon (R01), one with parameters (P02) and a sub-menu (S02), whose page holds
// its GoBackEntry and a second batch icon (B02).
#pragma once

#include <string>
#include <vector>

#include "tests/database/installation.h"

namespace zbtest {

// A slot-table line with the codes in `used` (1-based) marked "X".
inline std::string slotLine(const std::vector<int>& used, size_t length = 254) {
    std::string line(length, '0');
    for (int code : used) line[code - 1] = 'X';
    return line;
}

inline std::vector<std::string> sampleRootPage() {
    return {"A10N03230", "B01SE", "Icon", "editor", "",      "R01S",  "Word", "", "",
            "P02S",      "Edit",  "file", "",       "S02SS", "Games", "menu", "", "0"};
}

inline void writeSampleDatabase(const Installation& inst) {
    inst.writeLines("ZB01.DAT", sampleRootPage());
    inst.writeLines("ZB02.DAT", {"S01S", "Go to", "previous", "menu", "B02S", "Dir", "", ""});
    inst.writeLines("ZB.USR",
                    {":B01", "zbedit E", ":R01", "wp", ":P02", "edit %1", ":B02", "dir", ":"});
    inst.writeLines("ZB.CMD", {":R01", "&wp", ":P02", "&edit %1", ":"});
    inst.writeLines(
        "ZB.BAT",
        {":top", "echo off", "cls", "C:", "cd \\ZB", "zb_c E", "if errorlevel 255 goto ZBFF",
         "if errorlevel 2 goto ZB02", "if errorlevel 1 goto ZB01", "goto ZBFF", ":ZB01", "cd \\ZB",
         "zbedit E", "goto top", ":ZB02", "dir", "goto top", ":ZBFF", "cd \\"});
    inst.writeLines("ZBFREE.DAT", {slotLine({1, 2}), slotLine({1, 2}), slotLine({1, 2})});
}

}  // namespace zbtest
