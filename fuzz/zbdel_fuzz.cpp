// ZBDEL's removal over any ZB.USR, ZB.CMD, ZB.BAT and sub-menu page: it ends with one of its
// codes, writes every file whole with the tools' line bound, and never adds lines. The first
// input byte chooses the icon (type and code); the rest holds the four files, split at bytes 0.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/icon_code.h"
#include "common/text_lines.h"
#include "fuzz/fuzz_drive.h"
#include "tools/zbdel/zbdel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeDrive();
    zbdel::currentDirectory = "C:\\ZB";
    return 0;
}

namespace {

// The lines of a file; a file ZBDEL wrote keeps the tools' bound.
size_t lineCount(const char* name, bool written) {
    std::vector<std::string> lines;
    static_cast<void>(zb::readAllLines(name, 255, lines));
    for (const std::string& line : lines) {
        if (written && line.size() > zb::bound::kTools) std::abort();
    }
    return lines.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Codes 1..4 meet the labels and sections the seeds hold; any code may come.
    const int code = data[0] & 0x80 ? data[0] % 4 + 1 : data[0] % zb::kLastCode + 1;
    const std::string id = std::string(1, "BRPS"[(data[0] >> 2) % 4]) + zb::iconCode(code);
    if (!zbdel::validIconId(id)) return 0;
    const char* const names[] = {"ZB.USR", "ZB.CMD", "ZB.BAT"};
    const std::string page = "ZB" + id.substr(1) + ".DAT";
    fuzz::Parts rest{nullptr, 0, data + 1, size - 1};
    std::vector<size_t> before;
    for (int i = 0; i < 4; ++i) {
        rest = fuzz::split(rest.tail, rest.tailSize);
        fuzz::putFile(i == 3 ? page : names[i], rest.head, rest.headSize);
        before.push_back(lineCount(i == 3 ? page.c_str() : names[i], false));
    }
    const std::string table(254, 'X');
    const std::string slots = table + "\r\n" + table + "\r\n" + table + "\r\n";
    fuzz::putFile("ZBFREE.DAT", reinterpret_cast<const uint8_t*>(slots.data()), slots.size());

    const int result = zbdel::FreeIconSlot(id);
    if (result != zbdel::kDone && result != zbdel::kSubMenuNotEmpty) std::abort();
    // The files it rewrote: ZB.USR and ZB.CMD (resident) or ZB.BAT (batch); a sub-menu's
    // deletion rewrites none of them.
    const bool rewrote[] = {id[0] != 'S', id[0] == 'R' || id[0] == 'P', id[0] == 'B'};
    for (int i = 0; i < 3; ++i) {
        const bool written = result == zbdel::kDone && rewrote[i];
        if (lineCount(names[i], written) > before[i]) std::abort();
    }
    std::vector<std::string> table2;
    if (zb::readAllLines("ZBFREE.DAT", 255, table2) != dos::kOk || table2.size() != 3) std::abort();
    return 0;
}
