#include "common/text_lines.h"

namespace zb {

std::string inDirectory(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '\\') return dir + name;
    return dir + "\\" + name;
}

int readAllLines(const std::string& path, size_t bound, std::vector<std::string>& lines) {
    lines.clear();
    dos::TextFile file;
    if (int error = file.openRead(path)) return error;
    std::string line;
    while (file.readLine(line, bound)) lines.push_back(line);
    return file.close();
}

int FileRewrite::begin(const std::string& tempPath) {
    temp_ = tempPath;
    error_ = file_.create(tempPath);
    return error_;
}

int FileRewrite::writeLine(const std::string& line) {
    if (error_ == 0) error_ = file_.writeLine(line);
    return error_;
}

int FileRewrite::finish() {
    const int closed = file_.isOpen() ? file_.close() : 0;
    if (error_ == 0) error_ = closed;
    return error_;
}

int FileRewrite::commit(const std::string& target) {
    if (finish() == 0) error_ = dos::replaceFromTemp(temp_, target);
    return error_;
}

int checkReplaceable(const std::string& target) {
    uint8_t attr = 0;
    if (dos::getAttr(target, attr) != dos::kOk) return dos::kOk;  // not there: created new
    return (attr & (dos::kReadOnly | dos::kDirectory)) ? dos::kAccessDenied : dos::kOk;
}

int commitTogether(std::initializer_list<PendingReplace> replaces) {
    for (const PendingReplace& r : replaces) {
        if (int error = r.rewrite->finish()) return error;
    }
    for (const PendingReplace& r : replaces) {
        if (int error = checkReplaceable(r.target)) return error;
    }
    for (const PendingReplace& r : replaces) {
        if (int error = r.rewrite->commit(r.target)) return error;
    }
    return dos::kOk;
}

int rewriteFile(const std::string& target, const std::string& tempPath,
                const std::vector<std::string>& lines) {
    FileRewrite out;
    out.begin(tempPath);
    for (const std::string& line : lines) out.writeLine(line);
    return out.commit(target);
}

}  // namespace zb
