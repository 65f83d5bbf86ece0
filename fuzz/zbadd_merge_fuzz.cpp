// ZBADD's merge of a new batch icon into any ZB.BAT: the chain line and the label of the new
// code are written exactly once, the file's lines are copied or dropped but never multiplied,
// and every line keeps the tools' bound. The first input byte is the new code; the rest is
// ZB.BAT.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/batch_file.h"
#include "common/icon_code.h"
#include "common/text_lines.h"
#include "fuzz/fuzz_drive.h"
#include "tools/zbadd/zbadd.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int slot = data[0] % zb::kLastCode + 1;
    fuzz::putFile("ZB.BAT", data + 1, size - 1);
    std::vector<std::string> input;
    static_cast<void>(zb::readAllLines("C:\\ZB\\ZB.BAT", zb::bound::kTools, input));

    // The state record holds open files; the merge opens and truncates them anew.
    zbadd::S.installDir = "C:\\ZB";
    zbadd::S.slot = slot;
    zbadd::S.iconCode = zb::iconCode(slot);
    zbadd::S.driveChanged = data[0] & 1;
    zbadd::mergeBatchHead();
    zbadd::put(zbadd::S.batOut, "echo new");
    zbadd::finishBatchFile();
    if (zbadd::S.batOut.finish() != dos::kOk) std::abort();

    std::vector<std::string> output;
    if (zb::readAllLines("C:\\ZB\\ZBBAT.TMP", 255, output) != dos::kOk) std::abort();
    int chains = 0, labels = 0;
    for (const std::string& line : output) {
        if (line.size() > zb::bound::kTools) std::abort();
        chains += line == zb::chainLine(slot);
        labels += line == zb::batchLabel(slot);
    }
    // The new lines (chain line, label, command, drive, "goto top") come on top of the old.
    if (output.size() > input.size() + 5) std::abort();
    int oldChains = 0, oldLabels = 0;
    for (const std::string& line : input) {
        oldChains += line == zb::chainLine(slot);
        oldLabels += line == zb::batchLabel(slot);
    }
    if (chains < 1 || labels < 1 || chains > oldChains + 1 || labels > oldLabels + 1) std::abort();
    return 0;
}
