#include "platform/command/redirect.h"

#include "platform/command/dispatch.h"
#include "platform/command/host.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

// The DOS devices a redirection may name: NUL swallows, CON is the screen and keyboard (fd -1:
// nothing to redirect). False when `path` names no device.
bool openDevice(const std::string& path, bool writing, int& fd, bool& opened) {
    const Device device = deviceOf(path);
    fd = -1;
    opened = true;
    if (device == Device::kNul) opened = host::openNull(writing, fd) == dos::kOk;
    return device != Device::kNone;
}

// Opens the file of a `<`.
bool openInput(const std::string& path, int& fd) {
    if (bool opened; openDevice(path, false, fd, opened)) return opened;
    return dos::openHandle(path, dos::HandleMode::kRead, fd) == dos::kOk;
}

// Opens the file of a `>` or `>>` (created under its 8.3 name). Text appended behind an end
// mark would be invisible to every DOS reader: like DOS, `>>` writes over a Ctrl-Z that ends
// the file.
// The Ctrl-Z that ends the file goes (quirk append-path-set).
bool openOutput(const std::string& path, bool append, int& fd) {
    if (bool opened; openDevice(path, true, fd, opened)) return opened;
    if (dos::openHandle(path, append ? dos::HandleMode::kAppend : dos::HandleMode::kWrite, fd) !=
        dos::kOk)
        return false;
    if (append) host::overwriteEndMark(fd);
    return true;
}

// Runs one stage with standard input and output moved to `in` and `out` (-1 = leave).
void runRedirected(const std::string& text, int in, int out) {
    int savedIn = -1, savedOut = -1;
    if (in >= 0) {
        savedIn = host::moveStd(0, in);
        pushInput();
    }
    if (out >= 0) {
        savedOut = host::moveStd(1, out);
        pushOutput(1);
    }
    runCommand(text);
    if (out >= 0) {
        popOutput();
        host::restoreStd(1, savedOut);
    }
    if (in >= 0) {
        popInput();
        host::restoreStd(0, savedIn);
    }
}

}  // namespace

void runPipeline(const std::vector<Stage>& stages) {
    std::string pipeIn;  // the temporary the previous stage wrote
    for (size_t k = 0; k < stages.size() && !S.exitRequested; ++k) {
        const Stage& stage = stages[k];
        int in = -1, out = -1;
        if (!stage.input.empty()) {
            if (!openInput(stage.input, in)) {
                outLine("File not found");
                break;
            }
        } else if (!pipeIn.empty() && host::openInput(pipeIn, in) != dos::kOk) {
            outLine("Intermediate file error during pipe");
            break;
        }
        std::string pipeOut;
        int pipeFd = -1;
        if (k + 1 < stages.size() && host::makeTemp(pipeOut, pipeFd) != dos::kOk) {
            host::closeFd(in);
            outLine("Intermediate file error during pipe");
            break;
        }
        if (!stage.output.empty()) {
            if (!openOutput(stage.output, stage.append, out)) {
                host::closeFd(in);
                host::closeFd(pipeFd);
                if (!pipeOut.empty()) host::removeFile(pipeOut);
                outLine("File creation error");
                break;
            }
            host::closeFd(pipeFd);  // the next stage reads an empty pipe, as in DOS
        } else {
            out = pipeFd;
        }
        runRedirected(stage.text, in, out);
        host::closeFd(in);
        host::closeFd(out);
        if (!pipeIn.empty()) host::removeFile(pipeIn);
        pipeIn = pipeOut;
    }
    if (!pipeIn.empty()) host::removeFile(pipeIn);
}

}  // namespace command
