// The record's layout: the line "ZBUNDO", then per file its name, its state ("-" not there, else
// the DOS attributes in hexadecimal) and its byte count, each on a line, then its bytes; the line
// "END" last. It is written to a temporary and put in place in one step.
#include "common/undo_record.h"

#include <cstdio>

#include "common/text_lines.h"

namespace zb {
namespace {

constexpr const char* kUndoTemp = "ZBUNDON.TMP";
constexpr const char* kRestoreTemp = "ZBUNDOF.TMP";
constexpr const char* kMagic = "ZBUNDO";
constexpr const char* kEnd = "END";
constexpr size_t kRecordLimit = 64u << 20;

struct FileState {
    bool present = false;
    uint8_t attr = 0;
    std::string bytes;
};
using Record = std::vector<std::pair<std::string, FileState>>;

FileState stateOf(const std::string& path) {
    FileState state;
    if (!dos::exists(path) || dos::getAttr(path, state.attr) != dos::kOk) return state;
    state.present = dos::readFile(path, state.bytes) == dos::kOk;
    return state;
}

bool takeLine(const std::string& text, size_t& at, std::string& line) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) return false;
    line = text.substr(at, end - at);
    at = end + 2;
    return true;
}

// False for a record cut short or not ours.
bool parse(const std::string& text, Record& record) {
    size_t at = 0;
    std::string line;
    if (!takeLine(text, at, line) || line != kMagic) return false;
    while (takeLine(text, at, line)) {
        if (line == kEnd) return at == text.size();
        std::string state, size;
        if (!takeLine(text, at, state) || !takeLine(text, at, size)) return false;
        FileState file;
        file.present = state != "-";
        size_t count = 0;
        try {
            if (file.present) file.attr = static_cast<uint8_t>(std::stoul(state, nullptr, 16));
            count = std::stoul(size);
        } catch (...) {
            return false;
        }
        if (count > text.size() - at) return false;
        file.bytes = text.substr(at, count);
        at += count;
        record.emplace_back(line, std::move(file));
    }
    return false;
}

bool readRecord(const std::string& dir, Record& record) {
    std::string text;
    return dos::readFile(inDirectory(dir, kUndoFile), text, kRecordLimit) == dos::kOk &&
           parse(text, record);
}

dos::Error writeRecord(const std::string& dir, const Record& record) {
    std::string text = std::string(kMagic) + "\r\n";
    for (const auto& [name, file] : record) {
        char attr[8];
        std::snprintf(attr, sizeof attr, "%02X", file.attr);
        text += name + "\r\n" + (file.present ? attr : "-") + "\r\n" +
                std::to_string(file.bytes.size()) + "\r\n" + file.bytes;
    }
    text += std::string(kEnd) + "\r\n";
    const std::string temp = inDirectory(dir, kUndoTemp);
    dos::BlockFile out;
    dos::Error error = out.createNew(temp);
    if (error == dos::kOk) error = out.write(text.data(), text.size());
    const dos::Error closed = out.close();
    if (error == dos::kOk) error = closed;
    if (error == dos::kOk) error = dos::replaceFromTemp(temp, inDirectory(dir, kUndoFile));
    if (error != dos::kOk) (void)dos::erase(temp);
    return error;
}

dos::Error putBack(const std::string& path, const std::string& temp, const FileState& file) {
    const FileState now = stateOf(path);
    if (!file.present) return now.present ? dos::erase(path) : dos::kOk;
    if (!now.present || now.bytes != file.bytes) {
        dos::BlockFile out;
        dos::Error error = out.createNew(temp);
        if (error == dos::kOk) error = out.write(file.bytes.data(), file.bytes.size());
        const dos::Error closed = out.close();
        if (error == dos::kOk) error = closed;
        if (error == dos::kOk) error = dos::replaceFromTemp(temp, path);
        if (error != dos::kOk) return error;
    }
    uint8_t attr = 0;
    if (dos::getAttr(path, attr) == dos::kOk && attr == file.attr) return dos::kOk;
    return dos::setAttr(path, file.attr);
}

}  // namespace

dos::Error recordUndo(const std::string& dir, const std::vector<std::string>& names) {
    Record record;
    if (!readRecord(dir, record)) record.clear();
    bool added = false;
    for (const std::string& name : names) {
        bool known = name.empty();
        for (const auto& entry : record) known = known || entry.first == name;
        if (known) continue;
        record.emplace_back(name, stateOf(inDirectory(dir, name)));
        added = true;
    }
    return added || !dos::exists(inDirectory(dir, kUndoFile)) ? writeRecord(dir, record) : dos::kOk;
}

dos::Error undoChange(const std::string& dir) {
    const std::string path = inDirectory(dir, kUndoFile);
    if (!dos::exists(path)) return dos::kOk;
    Record record;
    // A record cut short was being written: nothing had changed yet.
    if (readRecord(dir, record)) {
        const std::string temp = inDirectory(dir, kRestoreTemp);
        // The files are put back in the reverse order of recording; a kill on the way leaves
        // the record, and the next holder goes through it again.
        for (auto it = record.rbegin(); it != record.rend(); ++it) {
            if (const dos::Error error = putBack(inDirectory(dir, it->first), temp, it->second);
                error != dos::kOk)
                return error;
        }
    }
    return dos::erase(path);
}

dos::Error forgetUndo(const std::string& dir) {
    const std::string path = inDirectory(dir, kUndoFile);
    return dos::exists(path) ? dos::erase(path) : dos::kOk;
}

}  // namespace zb
