// An installation at capacity: every batch code in use but one, each with a chain line and a
// three-line section (a ZB.BAT of about 1,000 lines), many resident icons and sub-menus.
#pragma once

#include <cstdio>

#include "tools/zbadd/tests/tool_fixture.h"

namespace tooltest {

inline void writeCapacityInstallation(const ToolFixture& fx, int freeCode) {
    std::vector<int> batch, resident;
    Lines chain, sections, usr{":B01", "zbedit E"}, cmd;
    for (int code = 254; code >= 1; --code) {
        if (code == freeCode) continue;
        char line[40];
        std::snprintf(line, sizeof line, "if errorlevel %d goto ZB%02X", code, code);
        chain.push_back(line);
    }
    for (int code = 1; code <= 254; ++code) {
        if (code == freeCode) continue;
        batch.push_back(code);
        char label[8], id[8];
        std::snprintf(label, sizeof label, ":ZB%02X", code);
        sections.insert(sections.end(),
                        {label, std::string("echo icon ") + (label + 3), "goto top"});
        if (code > 1) {
            std::snprintf(id, sizeof id, ":B%02X", code);
            usr.insert(usr.end(), {id, std::string("echo icon ") + (label + 3)});
        }
    }
    for (int code = 1; code <= 100; ++code) {
        if (code == freeCode) continue;
        resident.push_back(code);
        char id[8];
        std::snprintf(id, sizeof id, ":R%02X", code);
        usr.insert(usr.end(), {id, "wp"});
        cmd.insert(cmd.end(), {id, "&wp"});
    }
    usr.push_back(":");
    cmd.push_back(":");
    fx.write("ZB.BAT", concat({batchHead(), chain, {"goto ZBFF"}, sections, {":ZBFF", "cd \\"}}));
    fx.write("ZB.USR", usr);
    fx.write("ZB.CMD", cmd);
    fx.write("ZBFREE.DAT", {slots(resident), slots(batch), slots({1, 2})});
    fx.write("ZB01.DAT", {"A10N03230", "B01S", "Icon", "editor", "", "S02S", "Games", "", ""});
    fx.write("ZB02.DAT", {"S01S", "Go to", "previous", "menu"});
    fx.write("ZB.TMP", {"cd \\", "dir", "echo done"});
}

}  // namespace tooltest
