// Create Icon, headless, on the default EGA installation: the time from the Enter that ends the
// commands editor (the last dialog) to the page showing the new icon. In between the shell
// writes ZB.TMP, runs ZBADD, reads the page again and saves it, and draws the icon.
//
// The script takes a snapshot right before that Enter (the shell is then waiting in the editor)
// and one right after it (taken at the shell's next wait for input, when the icon is drawn): the
// figure is the time between the two snapshots' trace lines, less one snapshot's own cost
// (measured as two snapshots in a row). Each run starts from the same installation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shell/tests/menu_keys.h"
#include "tests/shell_bench/bench.h"
#include "tests/shell_window/window_fixture.h"

namespace shell_bench {
namespace {

namespace fs = std::filesystem;

std::string Script() {
    shell_test::Keys keys = shell_test::Item(1, 1);
    shell_test::Answer(keys, "");
    shell_test::Answer(keys, "n");
    for (const char* label : {"Bench", "icon", ""}) shell_test::Answer(keys, label);
    shell_test::Answer(keys, "echo Wk");
    std::string script;
    for (const std::string& key : keys) script += key + "\n";
    return script + "snap before.png\nsnap waiting.png\nkey Enter\nsnap after.png\n";
}

}  // namespace

void CreateIconFigures(int runs) {
    std::printf("Headless, Create Icon: the last dialog's Enter to the page showing the icon:\n");
    shell_window::Installation zb;
    if (const std::string error = zb.make('E'); !error.empty()) {
        std::printf("  no installation: %s\n", error.c_str());
        return;
    }
    const fs::path home = zb.zbDir(), saved = zb.file("saved");
    fs::copy(home, saved, fs::copy_options::recursive);
    const std::string pipePath = zb.file("trace.pipe");
    if (::mkfifo(pipePath.c_str(), 0600) != 0) {
        std::perror("mkfifo");
        return;
    }
    const int fd = ::open(pipePath.c_str(), O_RDWR);
    std::ofstream(zb.file("script.txt")) << Script();
    std::vector<double> shown, snapshot, adder;
    for (int run = 0; run < runs; ++run) {
        fs::remove_all(home);
        fs::copy(saved, home, fs::copy_options::recursive);
        const auto lines = RunTraced("zb_c", 'E', zb, fd, pipePath);
        const Line *before = Find(lines, "snap "), *waiting = Find(lines, "snap ", 1),
                   *after = Find(lines, "snap ", 2), *added = Find(lines, "end ZBADD");
        if (before == nullptr || waiting == nullptr || after == nullptr || added == nullptr) {
            std::printf("  the run gave no icon\n");
            break;
        }
        const double one = waiting->ms - before->ms;
        snapshot.push_back(one);
        shown.push_back(after->ms - waiting->ms - one);
        adder.push_back(added->ms - waiting->ms);
    }
    ::close(fd);
    std::printf("  Enter to the icon shown %s\n", Describe(Summarize(shown)).c_str());
    std::printf("  of which Enter to ZBADD's end %s\n", Describe(Summarize(adder)).c_str());
    std::printf("  (one snapshot, taken off: %s)\n", Describe(Summarize(snapshot)).c_str());
}

}  // namespace shell_bench
