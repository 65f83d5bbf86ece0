// A small, consistent menu database for the program tests: the root page with the icon editor
// (B01), a resident icon (R01), one with parameters (P02) and a sub-menu (S02), whose page holds
// its GoBackEntry and a second batch icon (B02). And a larger one, Menu, for the programs that
// run on it together or are killed halfway.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/support/installation.h"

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

// The root page holds the icon editor B01, batch icons B02..B06, resident icons R01..R04,
// P05, P06 and the empty sub-menus S02 and S03: 14 icons, room for the 20 that may come.
struct Menu {
    std::vector<std::string> rootIds = {"B01", "B02", "B03", "B04", "B05", "B06", "R01",
                                        "R02", "R03", "R04", "P05", "P06", "S02", "S03"};

    void write(const Installation& inst) const {
        std::vector<std::string> root = {"A10N03230"}, usr, cmd, chain, sections;
        std::set<int> batch, resident, pages = {1};
        for (const std::string& id : rootIds) {
            root.insert(root.end(), {id + "S", "Label", "", ""});
            const int code = std::stoi(id.substr(1), nullptr, 16);
            if (id[0] == 'S') {
                pages.insert(code);
                inst.writeLines("ZB" + id.substr(1) + ".DAT",
                                {"S01S", "Go to", "previous", "menu"});
                continue;
            }
            usr.insert(usr.end(), {":" + id, "echo " + id});
            if (id[0] == 'B') {
                batch.insert(code);
            } else {
                resident.insert(code);
                cmd.insert(cmd.end(), {":" + id, "&echo " + id});
            }
        }
        for (auto code = batch.rbegin(); code != batch.rend(); ++code)
            chain.push_back("if errorlevel " + std::to_string(*code) + " goto ZB" + hex2(*code));
        for (int code : batch)
            sections.insert(sections.end(),
                            {":ZB" + hex2(code), "echo B" + hex2(code), "goto top"});
        usr.push_back(":");
        cmd.push_back(":");
        std::vector<std::string> bat = {
            ":top", "echo off", "cls", "C:", "cd \\ZB", "zb_c E", "if errorlevel 255 goto ZBFF"};
        bat.insert(bat.end(), chain.begin(), chain.end());
        bat.push_back("goto ZBFF");
        bat.insert(bat.end(), sections.begin(), sections.end());
        bat.insert(bat.end(), {":ZBFF", "cd \\"});
        const auto line = [](const std::set<int>& used) {
            return slotLine({used.begin(), used.end()});
        };
        inst.writeLines("ZB01.DAT", root);
        inst.writeLines("ZB.USR", usr);
        inst.writeLines("ZB.CMD", cmd);
        inst.writeLines("ZB.BAT", bat);
        inst.writeLines("ZBFREE.DAT", {line(resident), line(batch), line(pages)});
        inst.writeLines("ZB.TMP", {"echo new icon", "dir"});
    }
};

}  // namespace zbtest
