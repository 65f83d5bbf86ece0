// DOS text lines of the menu database: each reader keeps its own number of characters per
// line and silently drops the rest, and every rewrite goes through a temporary that replaces
// the old file only once it is complete.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace zb {

// Characters kept per line by each reader of the database.
namespace bound {
constexpr size_t kSlotTable = 255;  // ZBFREE.DAT, and everything the checker reads
constexpr size_t kChecker = 255;
// As the system had it (quirk tool-line-length).
constexpr size_t kTools = 80;      // ZBADD and ZBDEL
constexpr size_t kShell = 50;      // the shell reading ZB.USR and ZB.CMD
constexpr size_t kInstaller = 32;  // the installer converting page files
}  // namespace bound

// `name` in the directory `dir` as DOS reports it ("C:\ZB" or the root "C:\"): one backslash
// between them either way.
std::string inDirectory(const std::string& dir, const std::string& name);

// Reads every line of a text file (at most `bound` characters each). Returns the DOS error
// of opening or reading; `lines` holds what was read before an error.
dos::Error readAllLines(const std::string& path, size_t bound, std::vector<std::string>& lines);

// A new version of a file, written to a temporary and put in place by commit(). Until commit()
// succeeds the old file is untouched; commit() flushes the temporary and renames it over the
// target in one step, so the target is always either its old or its new content.
// Write errors are kept: the first one is returned by writeLine() and again by commit().
class FileRewrite {
  public:
    FileRewrite() = default;
    FileRewrite(const FileRewrite&) = delete;
    FileRewrite& operator=(const FileRewrite&) = delete;

    // Creates the temporary afresh (an old one, or a link put in its place, goes first).
    dos::Error begin(const std::string& tempPath);
    dos::Error writeLine(const std::string& line);
    // Closes the temporary (its content complete); the first error so far is returned.
    dos::Error finish();
    // Closes the temporary and replaces `target` with it. Nothing is renamed after an error.
    dos::Error commit(const std::string& target);
    dos::Error error() const { return error_; }
    const std::string& tempPath() const { return temp_; }

  private:
    dos::TextFile file_;
    std::string temp_;
    dos::Error error_ = dos::kOk;
};

// Several files that change together, replaced all or nothing as far as can be known before
// the first replace: every temporary is finished and every target checked replaceable (not
// read-only, not a directory) first; then they replace their targets in the order given.
// A caller puts the slot table last, so that a code is marked in use only once everything of
// its icon is in place. Returns the first DOS error; no target is touched after it.
struct PendingReplace {
    FileRewrite* rewrite;
    std::string target;
};
dos::Error commitTogether(std::initializer_list<PendingReplace> replaces);
// kAccessDenied when `target` exists and cannot be replaced (read-only or a directory).
dos::Error checkReplaceable(const std::string& target);

// Writes `lines` as the whole new content of `target` through `tempPath` (see FileRewrite).
dos::Error rewriteFile(const std::string& target, const std::string& tempPath,
                       const std::vector<std::string>& lines);

}  // namespace zb
