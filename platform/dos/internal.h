// State and helpers shared by the DOS layer's source files (not for programs).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dos {
// Reads the inherited DOS state once (init does it; library calls before init do it too).
void ensureInit();
}  // namespace dos

namespace dos::internal {

struct DriveState {
    std::string root;     // host folder ("" = drive not mapped), no trailing slash
    std::string current;  // DOS directory below the root: "" or "\ZB\UTIL" (upper case)
};
std::array<DriveState, 26>& drives();
int& currentDriveIndex();
std::vector<std::string>& dosEnvironment();  // "NAME=value"

// A DOS path taken apart: drive index and the absolute components (upper case, 8.3 cut).
struct DosPath {
    int drive = 0;
    std::vector<std::string> parts;
};
// Parses `path` against the current drive and directories. kInvalidDrive for an unmapped
// drive; kPathNotFound for an empty or malformed path; kAccessDenied for a name DOS refuses.
Error parse(const std::string& path, DosPath& out);
std::string dosText(const DosPath& p);  // "C:\ZB\ZB.BAT"

// Host folder of a DOS directory (all components must exist as directories). kPathNotFound.
Error hostDir(int drive, const std::vector<std::string>& parts, size_t count, std::string& out);
// A host directory entry seen from DOS.
struct Entry {
    std::string host;  // host name in its folder
    std::string dos;   // its DOS name (alias when the host name is not 8.3)
};
// DOS names for host names: the upper-case name when it is 8.3 (the first of several that
// differ only in case), else a NAME~N.EXT alias; in directory order.
std::vector<Entry> aliasNames(std::vector<std::string> hostNames);
// The directory's entries in directory order (host names sorted), dot files left out.
std::vector<Entry> listDir(const std::string& hostFolder);
// Finds the entry with DOS name `name` (upper case) in a host folder; false when none.
bool lookup(const std::string& hostFolder, const std::string& name, std::string& hostName);

// Resolves the last component: `folder` is the host folder holding it, `host` its full host
// path (the existing entry, or the upper-case 8.3 name it would be created under), `found`
// whether it exists. kPathNotFound when a directory on the way is missing.
struct Resolved {
    DosPath path;  // the DOS path taken apart
    std::string folder;
    std::string host;
    std::string name;  // DOS name of the last component
    bool found = false;
    bool isDir = false;
};
Error resolve(const std::string& path, Resolved& out);

Error errnoToDos(int err, Error fallback);
// A host file size as DOS reports it: sizes beyond 4 GiB - 1 stay at that limit.
uint32_t dosSize(long long bytes);
bool hostAttr(const std::string& host, unsigned char& attr);
// Writes the attribute text ("0x22") of a host file; false when the host refuses it.
bool writeHostAttr(const std::string& host, unsigned char attr);
// A child program may have set the clock: read the offset again at the next clock read.
void forgetClockOffset();

}  // namespace dos::internal
