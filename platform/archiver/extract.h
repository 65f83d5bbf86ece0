// PKUNZIP's work: every member of one archive into the current DOS directory.
#pragma once

#include <string>

namespace archiver {

// PKUNZIP's exit codes.
enum ExitCode : int {
    kDone = 0,
    kWarning = 1,         // a member skipped (it exists, its name is refused)
    kZipError = 2,        // a member damaged
    kSevereZipError = 3,  // no readable archive
    kZipNotFound = 9,
    kBadParameters = 10,
    kNothingToExtract = 11,
    kDiskFull = 50,
};

// Extracts the archive at the DOS path `archive` (".ZIP" added when it has no extension).
// With `overwrite`, existing files are replaced; without, they are skipped with a warning.
// Every member is written to a hidden temporary beside its target and renamed into place
// only when all its bytes have come and passed their check, so nothing half-written is ever
// seen under a member's name, and nothing is written outside the current directory.
// Writes its progress and problems on the text screen; returns the exit code.
int extractArchive(const std::string& archive, bool overwrite);

}  // namespace archiver
