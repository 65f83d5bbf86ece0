// The invariants of the menu database, checked from the files alone and independently of the
// programs: slot table, page files, ZB.USR, ZB.CMD and ZB.BAT must agree with each other.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/installation.h"

namespace zbtest {

// The command sections of a ZB.USR or ZB.CMD: header key (the text after the colon) -> lines.
// The EndLine is not a section.
std::map<std::string, std::vector<std::string>> readSections(const std::vector<std::string>& lines);

// Every breach of the invariants in the installation directory, one readable text each; empty
// when the database is consistent. `shellLine` is the shell's command line in ZB.BAT
// ("zb_c E"); the loop head is expected for C:\ZB.
std::vector<std::string> invariantBreaches(const Installation& inst,
                                           const std::string& shellLine = "zb_c E");

// The database as a user finds it after a change: no invariant breached, none of the
// `temporaries` left behind, and CHKZB's verdict "No errors found."; else every fault found.
::testing::AssertionResult soundDatabase(const Installation& inst,
                                         const std::vector<std::string>& temporaries);

}  // namespace zbtest
