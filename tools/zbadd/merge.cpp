// Merging a batch icon into ZB.BAT: the DispatchChain stays strictly descending and the
// BatchSections ascending, whatever codes are already there.
#include "common/batch_file.h"
#include "tools/zbadd/zbadd.h"

namespace zbadd {

namespace {

bool next(std::string& line) {
    return add.bat.readLine(line, zb::bound::kTools);
}

std::optional<std::string> nextLine() {
    std::string line;
    if (!next(line)) return std::nullopt;
    return line;
}

}  // namespace

void mergeBatchHead() {
    dos::check(add.bat.openRead(installFile(zb::kBatchFile)));
    dos::check(add.batOut.begin(installFile("ZBBAT.TMP")));
    std::string line;
    // The loop head, up to and including "if errorlevel 255 goto ZBFF".
    while (next(line)) {
        put(add.batOut, line);
        if (zb::endsLoopHead(line)) break;
    }
    // Chain lines of higher codes stay in front; an old line of this code is dropped.
    add.held.reset();
    while (next(line)) {
        if (!zb::isChainLine(line)) {
            add.held = line;
            break;
        }
        const int code = zb::chainLineCode(line);
        if (code > add.slot) {
            put(add.batOut, line);
        } else if (code < add.slot) {
            add.held = line;
            break;
        }
    }
    put(add.batOut, zb::chainLine(add.slot));
    // Sections of lower codes (and the chain's end) stay in front of the new section.
    while (add.held) {
        if (zb::isBatchLabel(*add.held)) {
            const int code = zb::labelCode(*add.held);
            if (code > add.slot) break;
            if (code == add.slot) {
                // A section left under a free code belongs to no icon: the new section takes
                // its place, so the label stays unique.
                add.held.reset();
                while (next(line)) {
                    if (zb::isBatchLabel(line)) {
                        add.held = line;
                        break;
                    }
                }
                continue;
            }
        }
        if (add.bat.eof()) break;  // the file's last line is held
        put(add.batOut, *add.held);
        add.held = nextLine();
    }
    put(add.batOut, zb::batchLabel(add.slot));
}

void finishBatchFile() {
    if (add.driveChanged) put(add.batOut, add.installDir.substr(0, 2));
    put(add.batOut, zb::kGotoTop);
    if (add.held) put(add.batOut, *add.held);
    std::string line;
    while (next(line)) put(add.batOut, line);
    dos::check(add.bat.close());
}

}  // namespace zbadd
