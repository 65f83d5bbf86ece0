// The adder's state record and the helpers its parts share.
#include "common/text_lines.h"
#include "tools/zbadd/zbadd.h"

namespace zbadd {

AddStateRecord AddState;

std::string installFile(const std::string& name) {
    // One backslash also in a drive's root (quirk zbadd-root-backslash).
    return zb::inDirectory(S.installDir, name);
}

void put(zb::FileRewrite& out, const std::string& line) {
    dos::check(out.writeLine(line));
}

}  // namespace zbadd
