// What the shell's window test and the shell's benchmarks share: a virtual X server of their
// own, and the default installation with a resident icon of the test's own, made as a user
// makes them (disk/make_install.sh, then ZBADD from ZB.TMP).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "platform/console/tests/run_helpers.h"
#include "platform/console/tests/x_server.h"

namespace shell_window {

using console_test::onPath;
using console_test::XServer;

// The default installation in <tmp>/C\ZB, and on its root page in slot 5 the resident icon
// "Make marker" (one-key letter M) whose command `touch marker` makes the host file
// <tmp>/C/marker (the shell runs resident commands from the root of the home drive).
class Installation {
  public:
    // For display G, H, E or V; empty when all went well, else what failed.
    std::string make(char display = 'E');
    std::string drive() const { return dir_.file("C"); }     // host folder of drive C
    std::string zbDir() const { return dir_.file("C/ZB"); }  // C:\ZB
    std::string marker() const { return dir_.file("C/marker"); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Slot of the marker icon on the root page.
    static constexpr int kMarkerSlot = 5;
    // The environment of a program run on this installation: drive C mapped, its trace in
    // <tmp>/trace.txt, the given video backend; `more` adds or replaces variables.
    std::map<std::string, std::string> environment(
        const std::string& video, const std::map<std::string, std::string>& more = {}) const;

  private:
    console_test::TempDir dir_;
};

// Whether `predicate` holds within `timeoutMs`, asked every 20 ms.
bool Eventually(int timeoutMs, bool (*predicate)(const void*), const void* context);
template <typename F>
bool Eventually(int timeoutMs, const F& f) {
    return Eventually(
        timeoutMs, [](const void* c) { return (*static_cast<const F*>(c))(); }, &f);
}

// A started program's end within `timeoutMs`; a program still running then is killed and
// reported with code -1.
console_test::Outcome FinishWithin(const console_test::Process& process, int timeoutMs);

}  // namespace shell_window
