// State and helpers shared by the DOS layer's source files (not for programs).
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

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

// Host descriptors beneath a drive's folder (beneath.cpp). `host` is a host path inside the
// drive's folder; the open follows a link only while it stays inside the drive, and one that
// leads out fails with ENOENT, as a link that leads nowhere. -1 and errno on failure.
int openBeneath(int drive, const std::string& host, int flags, mode_t mode = 0);
// The folder holding a resolved entry, for the *at calls on its host name (leafName).
int openFolderOf(const Resolved& r);
std::string leafName(const Resolved& r);
std::string relativeToRoot(int drive, const std::string& host);
// Tests: walk paths without openat2, as on a kernel that lacks it.
void useOpenat2(bool use);
// A host path that reaches the file behind a descriptor (also an O_PATH one) for the calls
// that take no descriptor: the kernel's /proc/self/fd link.
std::string descriptorPath(int fd);
// Opening DOS files (entries.cpp): only regular files inside the drive are files.
// An existing file with open(2) `flags` (O_PATH only to look at it); a read-only one refuses
// writing. kFileNotFound, kPathNotFound, kAccessDenied.
Error openExisting(const std::string& path, int flags, int& fd);
// Creates the file or opens it to write (O_TRUNC empties it); a read-only file, a folder and
// any name that is not a file refuse with kAccessDenied.
Error openToWrite(const std::string& path, int flags, int& fd);
// A fresh file: whatever has the name goes first (a stale temporary, a link put there), and the
// new one is made with an exclusive create that follows no link.
Error openNew(const std::string& path, int flags, int& fd);
// Attributes of the file behind a descriptor; false when there is none.
bool descriptorAttr(int fd, unsigned char& attr);
bool writeDescriptorAttr(int fd, unsigned char attr);
// A host file size as DOS reports it: sizes beyond 4 GiB - 1 stay at that limit.
uint32_t dosSize(long long bytes);
bool hostAttr(const std::string& host, unsigned char& attr);
// A child program may have set the clock: read the offset again at the next clock read.
void forgetClockOffset();

// The locks this program holds, for a DOS program it starts: the text of ZB_DIR_LOCKS, and in
// `fds` the descriptors the child must keep open.
std::string lentLocks(std::vector<int>& fds);
constexpr const char* kLentLocksVariable = "ZB_DIR_LOCKS";

}  // namespace dos::internal
