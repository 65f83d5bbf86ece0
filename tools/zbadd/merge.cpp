// Merging a batch icon into ZB.BAT: the DispatchChain stays strictly descending and the
// BatchSections ascending, whatever codes are already there.
#include "common/batch_file.h"
#include "tools/zbadd/zbadd.h"

namespace zbadd {

namespace {

bool next(std::string& line) {
    return S.bat.readLine(line, zb::bound::kTools);
}

std::optional<std::string> nextLine() {
    std::string line;
    if (!next(line)) return std::nullopt;
    return line;
}

}  // namespace

void mergeBatchHead() {
    dos::check(S.bat.openRead(installFile(zb::kBatchFile)));
    dos::check(S.batOut.begin(installFile("ZBBAT.TMP")));
    std::string line;
    // The loop head, up to and including "if errorlevel 255 goto ZBFF".
    while (next(line)) {
        put(S.batOut, line);
        if (zb::endsLoopHead(line)) break;
    }
    // Chain lines of higher codes stay in front; an old line of this code is dropped.
    S.held.reset();
    while (next(line)) {
        if (!zb::isChainLine(line)) {
            S.held = line;
            break;
        }
        const int code = zb::chainLineCode(line);
        if (code > S.slot) {
            put(S.batOut, line);
        } else if (code < S.slot) {
            S.held = line;
            break;
        }
    }
    put(S.batOut, zb::chainLine(S.slot));
    // Sections of lower codes (and the chain's end) stay in front of the new section.
    while (S.held) {
        if (zb::isBatchLabel(*S.held)) {
            const int code = zb::labelCode(*S.held);
            if (code > S.slot) break;
            if (code == S.slot) {
                // A section left under a free code belongs to no icon: the new section takes
                // its place, so the label stays unique (quirk zbadd-label-taken).
                S.held.reset();
                while (next(line)) {
                    if (zb::isBatchLabel(line)) {
                        S.held = line;
                        break;
                    }
                }
                continue;
            }
        }
        if (S.bat.eof()) break;  // the file's last line is held
        put(S.batOut, *S.held);
        S.held = nextLine();
    }
    put(S.batOut, zb::batchLabel(S.slot));
}

void finishBatchFile() {
    if (S.driveChanged) put(S.batOut, S.installDir.substr(0, 2));
    put(S.batOut, zb::kGotoTop);
    if (S.held) put(S.batOut, *S.held);
    std::string line;
    while (next(line)) put(S.batOut, line);
    dos::check(S.bat.close());
}

}  // namespace zbadd
