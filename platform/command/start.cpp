// start [/D FOLDER] PROGRAM [ARGUMENTS]: a host program started beside the menu, as later
// command processors of the DOS family spell it. The processor goes on at once; a program that
// cannot start, or ends with a failure within its first half second, leaves its reason on the
// text screen until a key is pressed, since whoever chose it would otherwise see nothing.
// Our choice (quirk start-beside-the-menu).
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/detach.h"
#include "platform/command/host.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr int kWatch_ms = 500;

// The host folder a /D switch names: a host folder as it is, else a DOS path.
bool hostFolder(const std::string& given, std::string& folder) {
    if (!given.empty() && given[0] == '/') {
        folder = given;
        return true;
    }
    return dos::hostPath(given, folder) == dos::kOk;
}

// Host commands are lower case as a rule; a DOS user types them in capitals.
std::string findProgram(const std::string& word) {
    std::string host = dos::findHostCommand(word);
    if (host.empty() && dos::upperCase(word) == word) {
        std::string lower = word;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        host = dos::findHostCommand(lower);
    }
    return host;
}

void logStart(int log, const std::vector<std::string>& argv, const std::string& folder) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(stamp) + " start";
    for (const std::string& a : argv) line += " " + a;
    host::writeFd(log, line + " (in " + folder + ")\n");
}

// The reason on the text screen, kept there until a key.
void refuse(const std::vector<std::string>& lines, int errorLevel) {
    for (const std::string& l : lines)
        if (!l.empty()) outLine(l);
    out("Press any key to continue . . .");
    inKey();
    outLine("");
    g_state.errorLevel = errorLevel;
}

// The host's environment without the menu's own settings and state (ZB_SESSION, ZB_DRIVE_C,
// ...): the program runs beside the menu, not in its session.
std::vector<std::string> programEnvironment() {
    std::vector<std::string> env;
    for (std::string& e : dos::hostEnvironment())
        if (!e.starts_with("ZB_") && !e.starts_with("ZBENV_")) env.push_back(std::move(e));
    return env;
}

}  // namespace

void cmdStart(const std::string& args) {
    // Arguments as the host gets them: nothing here is a shell. A first word in quotes is no
    // switch ("/Data/run" is a program).
    std::vector<std::string> argv = dos::hostArguments(args);
    const bool quoted = skipBlanks(args).starts_with('"');
    std::string folder;
    if (!argv.empty() && !quoted && dos::upperCase(argv[0]).starts_with("/D")) {
        std::string given = argv[0].substr(2);
        argv.erase(argv.begin());
        if (given.empty() && !argv.empty()) {
            given = argv[0];
            argv.erase(argv.begin());
        }
        if (given.empty() || !hostFolder(given, folder))
            return refuse({"Invalid directory - " + given}, 1);
    } else if (dos::hostPath(dos::currentDir(), folder) != dos::kOk) {
        folder = "/";
    }
    if (argv.empty()) return refuse({"Required parameter missing"}, 1);
    const std::string program = findProgram(argv[0]);
    if (program.empty()) return refuse({"Cannot start " + argv[0] + ": no such program"}, 1);

    std::string logPath;
    const int log = host::openProgramLog(logPath);
    if (log >= 0) logStart(log, argv, folder);
    const host::Detached run =
        host::startDetached(program, argv, programEnvironment(), folder, log, kWatch_ms);
    host::closeFd(log);
    const std::string seeLog = log >= 0 ? "Its messages are in " + logPath : "";
    switch (run.outcome) {
        case host::Detached::Outcome::kRunning:
            g_state.errorLevel = 0;
            return;
        case host::Detached::Outcome::kNotStarted:
            if (run.inFolder)
                return refuse({"Cannot start " + argv[0] + ": cannot enter " + folder + " (" +
                               std::strerror(run.error) + ")"},
                              1);
            return refuse({"Cannot start " + argv[0] + ": " + std::strerror(run.error)}, 1);
        case host::Detached::Outcome::kFailed:
            if (run.signal != 0)
                return refuse({argv[0] + " ended at once on signal " + std::to_string(run.signal) +
                                   " (" + strsignal(run.signal) + ")",
                               seeLog},
                              255);
            return refuse(
                {argv[0] + " ended at once with exit code " + std::to_string(run.exitCode), seeLog},
                run.exitCode);
    }
}

}  // namespace command
