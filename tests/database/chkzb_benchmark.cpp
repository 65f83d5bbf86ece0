// Wall time of CHKZB over a large consistent database: the root page and 39 sub-menu pages,
// each with 41 icons, every batch and resident code in use. Prints the figures of many runs;
// the target is under 5 ms per run.
//
//   chkzb_benchmark [runs]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/installation.h"

namespace {

using Lines = std::vector<std::string>;
constexpr int kSubPages = 39;
constexpr int kIconsPerPage = 41;

using zbtest::hex2;
void appendIcon(Lines& page, const std::string& entry) {
    page.insert(page.end(), {entry, "Label one", "two", "three"});
}

// Positions 1..38 and 43..45 hold icons, 39..42 (under the clock) stay empty.
void appendClockGap(Lines& page, int iconsSoFar) {
    if (iconsSoFar == 38) page.insert(page.end(), {"0", "0", "0", "0"});
}

void writeFullDatabase(const zbtest::Installation& inst) {
    Lines usr, cmd,
        bat = {":top", "echo off", "cls", "C:", "cd \\ZB", "zb_c E", "if errorlevel 255 goto ZBFF"};
    for (int code = 254; code >= 1; --code) {
        bat.push_back("if errorlevel " + std::to_string(code) + " goto ZB" + hex2(code));
    }
    bat.push_back("goto ZBFF");
    for (int code = 1; code <= 254; ++code) {
        bat.insert(bat.end(),
                   {":ZB" + hex2(code), "cd \\GAMES", "play level" + hex2(code), "goto top"});
        usr.insert(usr.end(), {":B" + hex2(code), "cd \\GAMES", "play level" + hex2(code)});
        const std::string resident = (code % 2 ? "R" : "P") + hex2(code);
        usr.insert(usr.end(), {":" + resident, "wp report" + hex2(code)});
        cmd.insert(cmd.end(), {":" + resident, "$wp.exe report" + hex2(code) + " "});
    }
    bat.insert(bat.end(), {":ZBFF", "cd \\"});
    usr.push_back(":");
    cmd.push_back(":");
    inst.writeLines("ZB.USR", usr);
    inst.writeLines("ZB.CMD", cmd);
    inst.writeLines("ZB.BAT", bat);

    Lines root = {"A10N03230"};
    appendIcon(root, "B01SE");
    int icons = 1;
    for (int page = 2; page <= kSubPages + 1; ++page, ++icons) {
        appendClockGap(root, icons);
        appendIcon(root, "S" + hex2(page) + "S");
    }
    appendClockGap(root, icons);
    appendIcon(root, "B02S");
    inst.writeLines("ZB01.DAT", root);

    int next = 0;  // walks through the batch and resident codes, page after page
    for (int page = 2; page <= kSubPages + 1; ++page) {
        Lines lines;
        appendIcon(lines, "S01S");
        for (int i = 1; i < kIconsPerPage; ++i) {
            appendClockGap(lines, i);
            const int code = next % 254 + 1;
            const std::string type = next % 3 == 0 ? "B" : (code % 2 ? "R" : "P");
            appendIcon(lines, type + hex2(code) + "SQM");
            ++next;
        }
        inst.writeLines("ZB" + hex2(page) + ".DAT", lines);
    }
    const std::string all(254, 'X');
    inst.writeLines(
        "ZBFREE.DAT",
        {all, all, std::string(kSubPages + 1, 'X') + std::string(254 - kSubPages - 1, '0')});
}

// 10,000 keys that differ: a letter that is no type letter, then two printable characters.
std::vector<std::string> tenThousandKeys() {
    std::vector<std::string> keys;
    for (char first : std::string("ACDEFGHIJKLMNOQTUVWXYZ"))
        for (char a = '!'; a <= '~'; ++a)
            for (char b = '!'; b <= '~' && keys.size() < 10000; ++b)
                if (a != ':' && b != ':') keys.push_back({first, a, b});
    keys.resize(10000);
    return keys;
}

// A small consistent database with 10,000 sections in one file: "ZB.USR", "ZB.CMD", "ZB.BAT"
// (labels), or "page" (10,000 entries on the root page, each with its ZB.USR section).
void writeTenThousand(const zbtest::Installation& inst, const std::string& where) {
    Lines usr = {":B01", "zbedit E"}, cmd, root = {"A10N03230", "B01SE", "Icon", "editor", ""};
    Lines bat = {":top",
                 "echo off",
                 "cls",
                 "C:",
                 "cd \\ZB",
                 "zb_c E",
                 "if errorlevel 255 goto ZBFF",
                 "if errorlevel 1 goto ZB01",
                 "goto ZBFF",
                 ":ZB01",
                 "zbedit E",
                 "goto top"};
    for (const std::string& key : tenThousandKeys()) {
        if (where == "ZB.USR" || where == "page") usr.insert(usr.end(), {":" + key, "dir"});
        if (where == "ZB.CMD") cmd.insert(cmd.end(), {":" + key, "&dir"});
        if (where == "ZB.BAT") bat.insert(bat.end(), {":" + key + "Q", "dir", "goto top"});
        if (where == "page") root.insert(root.end(), {key + "S", "Label", "", ""});
    }
    usr.push_back(":");
    cmd.push_back(":");
    bat.insert(bat.end(), {":ZBFF", "cd \\"});
    inst.writeLines("ZB.USR", usr);
    inst.writeLines("ZB.CMD", cmd);
    inst.writeLines("ZB.BAT", bat);
    inst.writeLines("ZB01.DAT", root);
    const std::string first(1, 'X');
    inst.writeLines("ZBFREE.DAT", {std::string(254, '0'), first + std::string(253, '0'),
                                   first + std::string(253, '0')});
}

struct Figures {
    std::vector<double> wallMs;  // sorted
    double cpuPerRunMs = 0;      // user + system time of the runs
};

double cpuMsOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Figures measure(const zbtest::Installation& inst, const zbtest::fs::path& cwd, int runs) {
    Figures figures;
    const double cpuBefore = cpuMsOfChildren();
    for (int i = 0; i < runs; ++i) {
        inst.clearTrace();
        const auto start = std::chrono::steady_clock::now();
        inst.run("chkzb", {}, cwd);
        const auto end = std::chrono::steady_clock::now();
        figures.wallMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    figures.cpuPerRunMs = (cpuMsOfChildren() - cpuBefore) / runs;
    std::sort(figures.wallMs.begin(), figures.wallMs.end());
    return figures;
}

void printFigures(const char* what, const Figures& f) {
    double sum = 0;
    for (double m : f.wallMs) sum += m;
    std::printf("  %-38s wall min %.2f  median %.2f  mean %.2f  max %.2f ms; cpu %.2f ms\n", what,
                f.wallMs.front(), f.wallMs[f.wallMs.size() / 2], sum / f.wallMs.size(),
                f.wallMs.back(), f.cpuPerRunMs);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    zbtest::Installation inst;
    writeFullDatabase(inst);

    const zbtest::RunResult first = inst.run("chkzb");
    const Lines out = zbtest::splitLines(first.out);
    if (out.empty() || out.back() != "No errors found.") {
        std::printf("CHKZB found errors in the benchmark database:\n%s", first.out.c_str());
        return 1;
    }

    std::printf("CHKZB over %d pages of %d icons (%zu output lines), %d runs each:\n",
                kSubPages + 1, kIconsPerPage, out.size(), runs);
    printFigures("full database", measure(inst, inst.dir(), runs));
    // The drive root holds no database: only the start, the title and the verdict.
    printFigures("outside the database (process start)", measure(inst, inst.drive(), runs));
    std::printf("target: under 5 ms per run on the full database\n");

    // The work grows with the lines read: 10,000 sections in one file are checked at once.
    std::printf("CHKZB over 10,000 sections in one file, %d runs each:\n", runs / 10 + 1);
    for (const char* where : {"ZB.USR", "ZB.CMD", "ZB.BAT", "page"}) {
        zbtest::Installation large;
        writeTenThousand(large, where);
        const Lines verdict = zbtest::splitLines(large.run("chkzb").out);
        if (verdict.empty() || verdict.back() != "No errors found.") {
            std::printf("CHKZB found errors in the database of 10,000 in %s\n", where);
            return 1;
        }
        const std::string what = std::string("10,000 in ") + where;
        printFigures(what.c_str(), measure(large, large.dir(), runs / 10 + 1));
    }
    std::printf("target: under 1 s per run\n");
    return 0;
}
