#include "common/text_lines.h"

namespace zb {

std::string inDirectory(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '\\') return dir + name;
    return dir + "\\" + name;
}

dos::Error readAllLines(const std::string& path, size_t bound, std::vector<std::string>& lines) {
    lines.clear();
    dos::TextFile file;
    if (const dos::Error error = file.openRead(path, dos::ReadErrors::kAtClose); error != dos::kOk)
        return error;
    std::string line;
    while (file.readLine(line, bound)) lines.push_back(line);
    return file.close();
}

dos::Error FileRewrite::begin(const std::string& tempPath) {
    temp_ = tempPath;
    error_ = file_.createNew(tempPath);
    return error_;
}

dos::Error FileRewrite::writeLine(const std::string& line) {
    if (error_ == dos::kOk) error_ = file_.writeLine(line);
    return error_;
}

dos::Error FileRewrite::finish() {
    const dos::Error closed = file_.isOpen() ? file_.close() : dos::kOk;
    if (error_ == dos::kOk) error_ = closed;
    return error_;
}

dos::Error FileRewrite::commit(const std::string& target) {
    if (finish() == dos::kOk) error_ = dos::replaceFromTemp(temp_, target);
    return error_;
}

// A mended fault (quirk all-or-nothing).
dos::Error checkReplaceable(const std::string& target) {
    uint8_t attr = 0;
    // A file that is not there is created new.
    if (dos::getAttr(target, attr) != dos::kOk) return dos::kOk;
    return (attr & (dos::kReadOnly | dos::kDirectory)) ? dos::kAccessDenied : dos::kOk;
}

dos::Error commitTogether(std::initializer_list<PendingReplace> replaces) {
    for (const PendingReplace& r : replaces) {
        if (dos::Error error = r.rewrite->finish(); error != dos::kOk) return error;
    }
    for (const PendingReplace& r : replaces) {
        if (dos::Error error = checkReplaceable(r.target); error != dos::kOk) return error;
    }
    for (const PendingReplace& r : replaces) {
        if (dos::Error error = r.rewrite->commit(r.target); error != dos::kOk) return error;
    }
    return dos::kOk;
}

dos::Error rewriteFile(const std::string& target, const std::string& tempPath,
                       const std::vector<std::string>& lines) {
    FileRewrite out;
    // The first error stays in `out`, and commit reports it without replacing anything.
    if (out.begin(tempPath) == dos::kOk)
        for (const std::string& line : lines)
            if (out.writeLine(line) != dos::kOk) break;
    return out.commit(target);
}

}  // namespace zb
