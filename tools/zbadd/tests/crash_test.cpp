// ZBADD and ZBDEL killed at random moments: every database file is always there and is either
// its old or its new version, never a mixture, a truncation or missing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "tools/zbadd/tests/capacity.h"

namespace {

using tooltest::Lines;

const char* const kDatabase[] = {"ZB.BAT",   "ZB.USR",   "ZB.CMD", "ZBFREE.DAT",
                                 "ZB01.DAT", "ZB02.DAT", "ZB.TMP"};

// A file's content, or nullopt while it does not exist (before a new page, after an erased one).
using Version = std::optional<std::string>;
Version version(const tooltest::ToolFixture& fx, const std::string& name) {
    return fx.exists(name) ? Version(fx.bytes(name)) : std::nullopt;
}

struct Operation {
    const char* program;
    const char* arg;
    const char* newPage;  // a page file the run creates ("" for none)
};

TEST(Crash, EveryFileIsOldOrNewWhereverTheRunIsKilled) {
    const Operation operations[] = {
        {"zbadd", "B", ""},   {"zbadd", "R", ""},   {"zbadd", "S01", "ZB03.DAT"},
        {"zbdel", "B05", ""}, {"zbdel", "R05", ""}, {"zbdel", "S02", ""},
    };
    std::mt19937 random(20240601);
    int killedMidway = 0;
    for (const Operation& op : operations) {
        tooltest::ToolFixture fx;
        tooltest::writeCapacityInstallation(fx, 0x80);
        std::map<std::string, Version> before, after;
        for (const char* name : kDatabase) before[name] = version(fx, name);

        const auto start = std::chrono::steady_clock::now();
        ASSERT_LT(fx.run(op.program, {op.arg}).code, 256);
        const auto took = std::chrono::steady_clock::now() - start;
        for (const char* name : kDatabase) after[name] = version(fx, name);
        if (*op.newPage) after[op.newPage] = version(fx, op.newPage);
        if (*op.newPage) before.emplace(op.newPage, std::nullopt);
        const auto span =
            std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 3 / 2;

        for (int round = 0; round < 40; ++round) {
            for (const auto& [name, bytes] : before) {
                if (bytes)
                    fx.writeBytes(name, *bytes);
                else
                    std::filesystem::remove(fx.at(name));
            }
            const pid_t pid = fx.start(op.program, {op.arg});
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (span + 1)));
            kill(pid, SIGKILL);
            if (fx.finish(pid).code == 1000 + SIGKILL) ++killedMidway;

            for (const auto& [name, newVersion] : after) {
                const Version now = version(fx, name);
                EXPECT_TRUE(now == before[name] || now == newVersion)
                    << op.program << " " << op.arg << ": " << name << " is neither old nor new";
            }
        }
    }
    // The kills must have hit running programs, not only finished ones.
    EXPECT_GT(killedMidway, 40);
}

}  // namespace
