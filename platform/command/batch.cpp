#include "platform/command/batch.h"

#include <cstdint>

#include "platform/command/builtins.h"
#include "platform/command/dispatch.h"
#include "platform/command/host.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

// Labels count on their first eight characters, as in DOS.
constexpr size_t kLabelLength = 8;
// Batch files that call each other without end ran DOS out of memory; we stop them here.
// A mended fault (quirk batch-nesting-limit).
constexpr size_t kMaxCallDepth = 64;

std::string labelKey(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && !isDelimiter(text[end])) ++end;
    return dos::upperCase(text.substr(0, std::min(end, kLabelLength)));
}

// Runs batch lines until the stack is back at `depth` entries (or an exit).
void runBatches(size_t depth) {
    while (S.batches.size() > depth && !S.exitRequested) {
        if (takeBreak()) return;
        BatchContext& batch = S.batches.back();
        std::string line;
        const LineResult r = readBatchLine(batch.path, batch.offset, line);
        if (r == LineResult::kMissing) outLine("Batch file missing");
        if (r != LineResult::kLine) {
            S.batches.pop_back();
            continue;
        }
        const std::string text = skipBlanks(expandBatchLine(line, batch.args));
        if (text.empty() || text[0] == ':') continue;
        if (text[0] != '@') echoCommand(text);
        runLine(text);
    }
}

}  // namespace

bool takeBreak() {
    if (!host::takeInterrupt()) return false;
    if (!inBatch()) return true;
    // Our choice (quirk terminate-batch-job).
    if (!askKeyYes("Terminate batch job (Y/N)? ")) return false;
    S.batches.clear();  // all batch files, called ones too, as in DOS
    return true;
}

void echoCommand(const std::string& text) {
    if (!S.echoOn) return;
    outLine("");
    outLine(prompt() + text);
}

// The file is opened again for every line and read on at the saved byte offset
// (quirk batch-line-by-offset).
LineResult readBatchLine(const std::string& path, uint32_t& offset, std::string& line) {
    // The DOS text reader: CR, LF or CR LF ends a line, Ctrl-Z the file.
    dos::TextFile file;
    if (file.openRead(path) != dos::kOk) return LineResult::kMissing;
    if (file.seek(offset) != dos::kOk || !file.readLine(line, kLineBound)) return LineResult::kEnd;
    offset = file.offset();
    return LineResult::kLine;
}

void startBatch(const std::string& path, std::vector<std::string> args, bool call) {
    BatchContext batch{path, 0, std::move(args)};
    if (!call && inBatch()) {
        batch.moves = S.batches.back().moves + 1;
        S.batches.back() = std::move(batch);
        return;  // the running loop goes on with the new file
    }
    if (S.batches.size() >= kMaxCallDepth) return outLine("Insufficient memory");
    const bool outermost = !inBatch();
    const bool sessionEcho = S.echoOn;
    // As the system had it (quirk batch-echo).
    if (outermost) S.echoOn = true;  // every batch run starts with echo on
    const size_t depth = S.batches.size();
    S.batches.push_back(std::move(batch));
    runBatches(depth);
    if (outermost) S.echoOn = sessionEcho;
}

void gotoLabel(const std::string& label) {
    if (!inBatch()) return;
    BatchContext& batch = S.batches.back();
    std::string target = skipBlanks(label);
    while (!target.empty() && isDelimiter(target[0])) target.erase(0, 1);
    if (!target.empty() && target[0] == ':') target.erase(0, 1);
    const std::string key = labelKey(target);
    dos::TextFile file;
    if (file.openRead(batch.path) != dos::kOk) {
        outLine("Batch file missing");
        S.batches.pop_back();
        return;
    }
    std::string line;
    while (!key.empty() && file.readLine(line, kLineBound)) {
        const std::string text = skipBlanks(line);
        if (!text.empty() && text[0] == ':' && labelKey(text.substr(1)) == key) {
            batch.offset = file.offset();
            ++batch.moves;
            return;
        }
    }
    // As the system had it (quirk batch-labels).
    outLine("Label not found");
    S.batches.pop_back();
}

void shiftArgs() {
    if (inBatch() && !S.batches.back().args.empty())
        S.batches.back().args.erase(S.batches.back().args.begin());
}

}  // namespace command
