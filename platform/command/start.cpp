// start [/D FOLDER] [/N[:CLASS]] PROGRAM [ARGUMENTS] | start ID.desktop: a host program started
// beside the menu, as later command processors of the DOS family spell it. The processor goes on at
// once; a program that cannot start, or ends with a failure within its first half second, leaves
// its reason on the text screen until a key is pressed, since whoever chose it would otherwise see
// nothing. With /N the desktop is told of the start, so that it shows the program as starting: a
// Wayland desktop by an activation token of the session's window, an X desktop by startup
// notification. Our choice (quirk start-beside-the-menu).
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
#include "platform/console/console.h"
#include "platform/desktop/desktop.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr int kWatchMs = 500;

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
    S.errorLevel = errorLevel;
}

// The host's environment without the menu's own settings and state (ZB_SESSION, ZB_DRIVE_C,
// ...): the program runs beside the menu, not in its session. Nor does it inherit the start
// id or activation token the menu itself was started with.
std::vector<std::string> programEnvironment() {
    std::vector<std::string> env;
    for (std::string& e : dos::hostEnvironment())
        if (!e.starts_with("ZB_") && !e.starts_with("ZBENV_") &&
            !e.starts_with("DESKTOP_STARTUP_ID=") && !e.starts_with("XDG_ACTIVATION_TOKEN="))
            env.push_back(std::move(e));
    return env;
}

// The switches before the program.
struct Switches {
    bool folder = false;     // /D FOLDER: where the program starts
    std::string folderName;  // as given: a host folder, or a DOS path
    bool announce = false;   // /N or /N:CLASS: the desktop is told of the start
    std::string windowClass;
    std::string appId;  // the desktop entry's id without ".desktop", where started by one
};

// Takes the switches off the front of `argv`: /D and the folder after it (a DOS path may
// follow at once, as in /DC:\WORK), /N, /N:CLASS. A word written in quotes is no switch, nor
// is a host path such as /data/run or /nix/store/...; false, the word left first, for a word
// that is neither a switch nor a program.
bool takeStartSwitches(std::vector<std::string>& argv, std::vector<bool>& quoted, Switches& given) {
    while (!argv.empty() && !quoted[0] && argv[0].size() >= 2 && argv[0][0] == '/') {
        const std::string word = argv[0];
        const std::string upper = dos::upperCase(word);
        auto take = [&] {
            argv.erase(argv.begin());
            quoted.erase(quoted.begin());
        };
        if (upper == "/D") {
            take();
            given.folder = true;
            if (!argv.empty()) {
                given.folderName = argv[0];
                take();
            }
        } else if (upper[1] == 'D' && (word[2] == '\\' || (word.size() > 3 && word[3] == ':'))) {
            given.folder = true;
            given.folderName = word.substr(2);
            take();
        } else if (upper == "/N" || upper.starts_with("/N:")) {
            given.announce = true;
            given.windowClass = word.size() > 3 ? word.substr(3) : "";
            take();
        } else if (word.find('/', 1) == std::string::npos) {
            return false;  // "/X": an unknown switch
        } else {
            break;  // a host path: the program
        }
    }
    return true;
}

// A desktop file id alone ("org.gimp.GIMP.desktop"), as zbapps writes it for an application
// whose command the menu's line cannot hold.
bool isEntryId(const std::vector<std::string>& argv) {
    return argv.size() == 1 && argv[0].size() > 8 && argv[0].ends_with(".desktop") &&
           argv[0].find('/') == std::string::npos && dos::findHostCommand(argv[0]).empty();
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The program's app id as the desktop knows applications: its entry's id, else the class its
// window will have, else its name.
std::string appIdOf(const Switches& given, const std::string& name) {
    if (!given.appId.empty()) return given.appId;
    return given.windowClass.empty() ? name : given.windowClass;
}

}  // namespace

void cmdStart(const std::string& args) {
    // Arguments as the host gets them: nothing here is a shell.
    std::vector<bool> quoted;
    std::vector<std::string> argv = dos::hostArguments(args, &quoted);
    Switches given;
    if (!takeStartSwitches(argv, quoted, given)) return refuse({"Invalid switch - " + argv[0]}, 1);
    std::string folder;
    if (given.folder && (given.folderName.empty() || !hostFolder(given.folderName, folder)))
        return refuse({"Invalid directory - " + given.folderName}, 1);
    if (!given.folder && dos::hostPath(dos::currentDir(), folder) != dos::kOk) folder = "/";
    if (argv.empty()) return refuse({"Required parameter missing"}, 1);
    if (isEntryId(argv)) {
        // An application by its desktop entry: its Exec, terminal, folder and notification.
        const std::string id = argv[0];
        desktop::Entry entry;
        std::string problem;
        if (!desktop::findEntry(id, entry, problem) ||
            !desktop::startArguments(entry, argv, problem))
            return refuse({"Cannot start " + id + ": " + problem}, 1);
        if (!entry.path.empty() && !given.folder) folder = entry.path;
        given.announce = given.announce || entry.startupNotify || !entry.startupWMClass.empty();
        if (given.windowClass.empty()) given.windowClass = entry.startupWMClass;
        given.appId = id.substr(0, id.size() - 8);
    }
    const std::string program = findProgram(argv[0]);
    if (program.empty()) return refuse({"Cannot start " + argv[0] + ": no such program"}, 1);

    std::string logPath;
    const int log = host::openProgramLog(logPath);
    if (log >= 0) logStart(log, argv, folder);
    std::vector<std::string> env = programEnvironment();
    // The window's activation token where it has one (a Wayland desktop), given under both
    // names as desktops give it; else the X desktop's startup notification.
    const std::string token =
        given.announce ? console::activationToken(appIdOf(given, baseName(argv[0]))) : "";
    const std::string startupId =
        given.announce && token.empty()
            ? host::announceStart(baseName(argv[0]), program, given.windowClass)
            : "";
    if (!token.empty()) env.push_back("XDG_ACTIVATION_TOKEN=" + token);
    if (const std::string id = token.empty() ? startupId : token; !id.empty())
        env.push_back("DESKTOP_STARTUP_ID=" + id);
    const host::Detached run = host::startDetached(program, argv, env, folder, log, kWatchMs);
    host::closeFd(log);
    if (run.outcome != host::Detached::Outcome::kRunning) host::withdrawStart(startupId);
    const std::string seeLog = log >= 0 ? "Its messages are in " + logPath : "";
    switch (run.outcome) {
        case host::Detached::Outcome::kRunning:
            S.errorLevel = 0;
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
