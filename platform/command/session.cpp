// The processor's three ways of running: one /C line, a batch file, or a session at the
// prompt (typed, or driven through a pipe or a file just the same).
#include "platform/command/batch.h"
#include "platform/command/command.h"
#include "platform/command/dispatch.h"
#include "platform/command/host.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

// Run whenever zbcmd starts without a command line (quirk zbcmd-command-line).
constexpr const char* kAutoexec = "C:\\AUTOEXEC.BAT";

int finish() {
    return S.exitRequested ? S.exitCode : S.errorLevel;
}

void session() {
    if (dos::exists(kAutoexec)) {
        startBatch(kAutoexec, {kAutoexec}, false);
        if (S.echoOn) outLine("");
    }
    while (!S.exitRequested) {
        host::takeInterrupt();  // a Ctrl-C at the prompt only drops the typed line
        if (S.echoOn) out(prompt());
        std::string line;
        if (!inLine(line)) {
            if (S.echoOn) outLine("");
            if (host::takeInterrupt()) continue;  // Ctrl-C broke off the read, not the input
            return;
        }
        runLine(line);
        if (S.echoOn && !skipBlanks(line).empty()) outLine("");
    }
}

}  // namespace

int runProcessor(const std::string& tail) {
    if (host::isTerminal(0)) host::catchInterrupts();
    std::string line = skipBlanks(tail);
    if (line.empty()) {
        session();
        return finish();
    }
    if (line.size() >= 2 && line[0] == '/' && (line[1] == 'C' || line[1] == 'c')) line.erase(0, 2);
    if (line.size() > kLineBound) line.resize(kLineBound);
    runLine(line);
    return finish();
}

}  // namespace command
