#include "platform/command/dispatch.h"

#include <cctype>
#include <vector>

#include "platform/command/batch.h"
#include "platform/command/builtins.h"
#include "platform/command/command.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/command/redirect.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

struct Internal {
    const char* name;
    void (*run)(const std::string& args);
};

constexpr Internal kInternals[] = {
    {"cd", cmdCd},         {"chdir", cmdCd},    {"md", cmdMd},         {"mkdir", cmdMd},
    {"rd", cmdRd},         {"rmdir", cmdRd},    {"del", cmdDel},       {"erase", cmdDel},
    {"ren", cmdRen},       {"rename", cmdRen},  {"copy", cmdCopy},     {"type", cmdType},
    {"dir", cmdDir},       {"cls", cmdCls},     {"echo", cmdEcho},     {"rem", cmdRem},
    {"set", cmdSet},       {"path", cmdPath},   {"pause", cmdPause},   {"ver", cmdVer},
    {"exit", cmdExit},     {"if", cmdIf},       {"goto", cmdGoto},     {"shift", cmdShift},
    {"call", cmdCall},     {"date", cmdDate},   {"time", cmdTime},     {"for", cmdFor},
    {"prompt", cmdPrompt}, {"break", cmdBreak}, {"verify", cmdVerify}, {"vol", cmdVol},
    {"start", cmdStart},
};

// The internal command that `text` begins with; its name ends where a file name would not go
// on ("cd\", "echo.", "dir/w", "path=").
const Internal* findInternal(const std::string& text, std::string& args) {
    for (const Internal& c : kInternals) {
        const std::string name = c.name;
        if (text.size() < name.size() ||
            dos::upperCase(text.substr(0, name.size())) != dos::upperCase(name))
            continue;
        if (text.size() > name.size() && dos::isNameChar(text[name.size()])) continue;
        args = text.substr(name.size());
        return &c;
    }
    return nullptr;
}

bool isDriveChange(const std::string& text) {
    const std::string t = trimRight(text);
    return t.size() == 2 && t[1] == ':' && std::isalpha(static_cast<unsigned char>(t[0]));
}

void reportStartError(dos::Error err, const std::string& program) {
    if (err == dos::kInvalidFormat)
        outLine("Cannot execute " + program);
    else if (err == dos::kAccessDenied)
        outLine("Access denied");
    else
        // As the system had it (quirk errorlevel-programs-only).
        outLine("Bad command or file name");
}

// Host commands are lower case as a rule; a DOS user types them in capitals.
dos::ExecResult runHostCommand(const std::string& word, const std::string& tail) {
    dos::ExecResult run = dos::execHost(word, tail);
    if (run.error == dos::kFileNotFound && dos::upperCase(word) == word) {
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        run = dos::execHost(lower, tail);
    }
    return run;
}

// Everything that is not internal: a program file of the current directory or the PATH
// (.COM, .EXE, .BAT), else a command of the host (quirk host-command-search).
void runProgram(const std::string& word, const std::string& tail, bool call) {
    std::string found;
    // DOS runs only program files; "NOTES.TXT" is a bad command even where the file exists.
    if (!word.empty() && word[0] != '/' && dos::searchPath(word, found) &&
        dos::isProgramName(found)) {
        if (dos::upperCase(found).ends_with(".BAT")) {
            std::vector<std::string> args{word};
            for (const std::string& a : splitArgs(tail)) args.push_back(a);
            startBatch(found, std::move(args), call);
            return;
        }
        const dos::ExecResult run = dos::exec(found, tail);
        if (run.error != dos::kOk) return reportStartError(run.error, found);
        S.errorLevel = run.exitCode;
        return;
    }
    const bool hostName = !word.empty() && word.find_first_of("\\:") == std::string::npos;
    const dos::ExecResult run =
        hostName ? runHostCommand(word, tail) : dos::ExecResult{dos::kFileNotFound};
    if (run.error != dos::kOk) return reportStartError(run.error, word);
    S.errorLevel = run.exitCode;
}

}  // namespace

bool isInternalCommand(const std::string& word) {
    for (const Internal& c : kInternals)
        if (dos::upperCase(word) == dos::upperCase(c.name)) return true;
    return false;
}

void runCommand(const std::string& text, bool call) {
    const std::string command = skipBlanks(text);
    if (command.empty()) return;
    if (isDriveChange(command)) {
        if (dos::setDrive(command[0]) != dos::kOk) outLine("Invalid drive specification");
        return;
    }
    std::string args;
    if (const Internal* internal = findInternal(command, args)) return internal->run(args);
    std::string word, tail;
    splitCommand(command, word, tail);
    runProgram(word, tail, call);
}

void runLine(const std::string& line) {
    std::string text = skipBlanks(line);
    while (!text.empty() && text[0] == '@') text = skipBlanks(text.substr(1));
    if (text.empty() || text[0] == ':') return;
    std::string args;
    const Internal* internal = findInternal(text, args);
    if (internal != nullptr && internal->run == cmdRem) return;  // a remark, signs and all
    // The redirections and pipes of a for line belong to the command it runs for each name
    // (quirk for-redirection).
    if (internal != nullptr && internal->run == cmdFor) return cmdFor(args);
    std::vector<Stage> stages;
    if (!splitPipeline(text, stages)) return outLine("Syntax error");
    if (stages.size() == 1 && stages[0].input.empty() && stages[0].output.empty())
        return runCommand(stages[0].text);
    runPipeline(stages);
}

}  // namespace command
