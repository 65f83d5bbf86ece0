// DOS services: drives, directories, paths, files, find-first, attributes, clock, environment,
// program execution and the run-time error report. Programs never touch host files directly.
//
// Every call that can fail returns an `Error` (kOk = done), which the caller must look at: the
// build treats a dropped result as an error. Paths are DOS paths:
// "C:\ZB\ZB.BAT", "ZB01.DAT", "..\UTIL"; `/` is accepted as a separator as DOS accepts it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// ---- Error numbers (the DOS and run-time error numbers of the system) ---------------------
// A result nobody looks at is a file error gone unreported: the type is [[nodiscard]], and
// the build makes a dropped one an error. A caller that means to pass over a failure says so
// with a cast to void and a comment of why.
enum class [[nodiscard]] Error : int{
    kOk = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kInvalidHandle = 6,
    kNotEnoughMemory = 8,
    kInvalidFormat = 11,  // a real DOS binary: not startable here
    kInvalidDrive = 15,
    kCurrentDirectory = 16,  // removing the current directory
    kNotSameDevice = 17,
    kNoMoreFiles = 18,
    kLockViolation = 33,  // another program holds the lock
    kDiskReadError = 100,
    kDiskWriteError = 101,
    kFileNotAssigned = 102,
    kFileNotOpen = 103,
    kFileNotOpenForInput = 104,
    kFileNotOpenForOutput = 105,
};
using enum Error;
// The DOS error for a host errno value (`fallback` for one DOS has no number for); for the few
// host calls the machine's own programs make themselves.
Error errnoToDos(int err, Error fallback);
// The number of an error, as the run-time error report and exit codes show it.
constexpr int number(Error error) {
    return static_cast<int>(error);
}
// A few words for an error in a host user's message ("file not found", "DOS error 101").
std::string errorText(Error error);

// ---- Program start and end ------------------------------------------------------------------
// Reads the DOS state handed down by the parent (drive map, current directories, environment)
// and traces the start. `name` is the program's DOS name ("ZBADD").
void init(int argc, char** argv, const std::string& name);
// The argument text as the parent passed it (DOS command tail, without the program name).
const std::string& commandTail();
// Turbo-style parameters: the tail split at blanks and tabs.
int paramCount();
std::string paramStr(int i);  // 1-based; "" beyond the count
// Ends the program with `code` (exit hooks run, trace "end").
[[noreturn]] void halt(int code);
// The run-time error report: "Runtime error NNN" on the text screen, exit code NNN.
[[noreturn]] void runtimeError(Error error);
// Ends with the run-time error report when `error` is not kOk (file errors a program does not
// test itself).
inline void check(Error error) {
    if (error != kOk) runtimeError(error);
}

// ---- Drives and directories ---------------------------------------------------------------
char currentDrive();         // 'A'..'Z'
Error setDrive(char drive);  // kInvalidDrive when unmapped
bool driveExists(char drive);
// "C:\ZB" for drive 0 = current, else the drive letter's own current directory.
Error getDir(char drive, std::string& out);
std::string currentDir();                  // of the current drive, e.g. "C:\ZB"
Error changeDir(const std::string& path);  // also changes the drive's dir, not the drive
Error makeDir(const std::string& path);
Error removeDir(const std::string& path);

// Full DOS form of a path: "C:\ZB\ZB.BAT" (upper case, `.` and `..` folded, never above root).
Error fullPath(const std::string& path, std::string& out);
// The host file behind a DOS path (existing entry or the name it would be created under).
Error hostPath(const std::string& path, std::string& out);

// ---- Names --------------------------------------------------------------------------------
// Text in capitals as DOS folds names, commands and variable names: the letters a..z only.
std::string upperCase(std::string text);
// A character DOS allows in a file name: letters, digits, !#$%&'()-@^_`{}~ and codes above 127.
bool isNameChar(char c);
// A name with the extension of a program file, as DOS stores the name ("x.exe" is one).
bool isProgramName(const std::string& name);
// A component as DOS stores it: upper case, name cut to 8, extension to 3.
std::string to83(const std::string& component);
bool valid83(const std::string& component);  // already a plain 8.3 name (no `\ / : * ?`)
// DOS wildcard match of a name against a pattern with `?` and `*` (8.3 semantics).
bool wildMatch(const std::string& pattern, const std::string& name);

// ---- Attributes ---------------------------------------------------------------------------
enum Attr : uint8_t {
    kReadOnly = 0x01,
    kHidden = 0x02,
    kSystem = 0x04,
    kVolumeId = 0x08,
    kDirectory = 0x10,
    kArchive = 0x20,
    kAnyFile = 0x3F,
};
Error getAttr(const std::string& path, uint8_t& attr);
// A file's date and time in the packed DOS form (as SearchRec::time).
Error getFileTime(const std::string& path, uint32_t& packed);
Error setFileTime(const std::string& path, uint32_t packed);
Error setAttr(const std::string& path, uint8_t attr);

// ---- Find first / find next ---------------------------------------------------------------
struct FoundEntry {
    std::string name;  // DOS name (alias for a host name that is not 8.3)
    uint8_t attr = 0;
    uint32_t size = 0;
    uint32_t time = 0;  // packed DOS date and time
};
struct SearchRec : FoundEntry {
    // Search state (private to the DOS layer).
    std::vector<FoundEntry>* pending = nullptr;
    size_t next = 0;
    ~SearchRec();
    SearchRec() = default;
    SearchRec(const SearchRec&) = delete;
    SearchRec& operator=(const SearchRec&) = delete;
};
// Entries whose attributes are within `attr` (normal files always; hidden, system, directory
// only when asked), in directory order. kNoMoreFiles (18) at the end, kPathNotFound (3) for
// a missing directory.
Error findFirst(const std::string& pattern, uint8_t attr, SearchRec& rec);
Error findNext(SearchRec& rec);

// ---- Files --------------------------------------------------------------------------------
bool exists(const std::string& path);  // a file (not a directory)
Error erase(const std::string& path);
Error rename(const std::string& from, const std::string& to);
// The atomic replace: flushes `temp` to disk and renames it over `target` (which may or may
// not exist), so that `target` is always either its old or its new content. A hidden or
// system target stays hidden or system.
Error replaceFromTemp(const std::string& temp, const std::string& target);

// What a failed read of a text file does. kReport: the run-time error report (Disk read
// error) at that read, as checked reads are; every reader that leaves file errors to the report
// reads so. kAtClose: the read stops as at the end of the file and close() gives the error, for
// a reader that answers a damaged file itself (the shell, which must never end with a run-time
// error, and the database readers that hand errors to their caller); it must close.
enum class ReadErrors { kReport, kAtClose };

// A DOS text file. Reading accepts CR, LF and CR LF line ends and stops at Ctrl-Z; writing ends
// lines with CR LF. One object is one open file; the destructor closes it.
class TextFile {
  public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    Error openRead(const std::string& path, ReadErrors onError = ReadErrors::kReport);
    Error create(const std::string& path);  // create or truncate
    // A fresh file, as for a temporary: whatever has the name goes first (a stale temporary, a
    // link put there), never written through.
    Error createNew(const std::string& path);
    // Opens for writing at the end (the file must exist); the added text goes over the Ctrl-Z
    // end mark of the last 128-byte block.
    Error append(const std::string& path);
    Error close();
    bool isOpen() const { return fd_ >= 0; }

    // Reads one line, keeping at most `bound` characters and dropping the rest of the line.
    // Returns false at end of file (nothing read), and after a failed read (see ReadErrors).
    bool readLine(std::string& line, size_t bound = 255);
    bool eof();  // no more characters before the end (or a Ctrl-Z)
    // Reading: the byte offset of the next line from the start of the file, and a jump to one
    // (the command processor goes on in a batch file where it stopped).
    uint32_t offset() const { return base_ + static_cast<uint32_t>(pos_); }
    Error seek(uint32_t offset);

    Error write(const std::string& text);
    Error writeLine(const std::string& line);

  private:
    size_t fillBuffer();
    Error startWriting(Error opened);  // after an open for writing
    void drop();                       // closes, the result passed over
    int fd_ = -1;
    bool writing_ = false;
    std::string buf_;
    size_t pos_ = 0;
    uint32_t base_ = 0;  // file offset of buf_[0]
    bool hitEnd_ = false;
    ReadErrors onReadError_ = ReadErrors::kReport;
    Error error_ = kOk;
};

// A DOS block (untyped) file.
class BlockFile {
  public:
    BlockFile() = default;
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    Error openRead(const std::string& path);
    Error openReadWrite(const std::string& path);
    Error create(const std::string& path);
    Error createNew(const std::string& path);  // as TextFile::createNew
    Error close();
    bool isOpen() const { return fd_ >= 0; }
    // Reads up to `count` bytes; `got` tells how many came.
    Error read(void* data, size_t count, size_t& got);
    Error write(const void* data, size_t count);
    Error size(uint32_t& bytes);
    Error seek(uint32_t offset);

  private:
    void drop();  // closes, the result passed over
    int fd_ = -1;
};

// A host descriptor of a DOS file for the command processor's redirections, which hand it on
// to the programs they start: kRead an existing file, kWrite creates or empties one, kAppend
// opens one (created when missing) to write at its end. The caller closes it.
enum class HandleMode { kRead, kWrite, kAppend };
Error openHandle(const std::string& path, HandleMode mode, int& fd);

// Reads a whole file (up to `limit` bytes).
Error readFile(const std::string& path, std::string& out, size_t limit = 1u << 20);

// ---- Advisory locks -----------------------------------------------------------------------
// An advisory lock of a DOS directory, for programs that take turns at the files in it: many
// shared holders or one exclusive holder. Released by unlock(), by the destructor and when the
// program ends. A second lock of the directory in the program that holds it joins the first,
// and so does the lock of a DOS program started while it is held (`exec`): the child works
// under its parent's lock instead of waiting for it. A joined lock releases nothing.
enum class LockMode { kShared, kExclusive };
class DirLock {
  public:
    DirLock() = default;
    ~DirLock();
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

    // Waits at most `waitMs` milliseconds for the lock. kLockViolation when other holders kept
    // it that long; kPathNotFound when `dir` is no directory. On a file system that keeps no
    // locks the lock counts as held.
    Error lock(const std::string& dir, LockMode mode, int waitMs);
    void unlock();
    bool held() const { return fd_ >= 0; }
    // Held by joining a lock this program or its parent already holds.
    bool joined() const { return joined_; }

  private:
    int fd_ = -1;
    bool joined_ = false;
};

// ---- Clock --------------------------------------------------------------------------------
struct Date {
    int year = 1980, month = 1, day = 1;
    int dayOfWeek = 0;  // 0 Sunday
};
struct Time {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
void getDate(Date& date);
void getTime(Time& time);
// DOS refusals: return false for an invalid date (years 1980-2099, real calendar dates) or
// time (0-23, 0-59, 0-59, 0-99); nothing changes then.
bool setDate(int year, int month, int day);
bool setTime(int hour, int minute, int second, int hundredths);
// Milliseconds since the start of the current day on the DOS clock (the poll's time base).
int64_t nowMs();

// ---- Environment --------------------------------------------------------------------------
// The environment's size in bytes ("NAME=value" and a NUL for each variable, one NUL at the
// end): DOS's largest, 32 KB.
constexpr size_t kEnvironmentBytes = 32768;
// DOS environment variables (COMSPEC, PATH, ...), inherited by the programs this one starts.
std::string getEnv(const std::string& name);
// "" removes. kNotEnoughMemory when the variable would not fit in the environment's fixed size
// (kEnvironmentBytes); nothing changes then.
Error setEnv(const std::string& name, const std::string& value);
std::vector<std::string> envStrings();  // "NAME=value" in order

// ---- Exec ---------------------------------------------------------------------------------
// What running a program gave: kOk and the program's exit code, or why it did not start.
struct [[nodiscard]] ExecResult {
    Error error = kOk;
    int exitCode = 0;  // only when error is kOk
};
// Runs a program file with an argument text and waits for it. `program` is a DOS path; with no
// extension .COM, .EXE, .BAT are tried in that order (a .BAT runs through COMSPEC). An absolute
// host path (starting with `/`) is run as it is. kFileNotFound / kPathNotFound when no file
// matches, kInvalidFormat for a real DOS binary, kAccessDenied when it may not be run.
ExecResult exec(const std::string& program, const std::string& args);
// Finds a program the way the command processor does: current directory, then each entry of
// the DOS PATH, with .COM, .EXE, .BAT (a name with any other extension is no program). Gives
// the full DOS path.
bool searchPath(const std::string& command, std::string& found);
// Runs a host command found on the host's own PATH (the command processor's last resort), in
// the host folder of the current DOS directory, with the host environment. `args` is split
// at blanks; double quotes group. kFileNotFound when the host has no such command.
ExecResult execHost(const std::string& command, const std::string& args);
// The host file execHost would start for `command` ("" when the host has no such command),
// and the environment it gives host programs (the host's own, without the DOS state).
std::string findHostCommand(const std::string& command);
std::vector<std::string> hostEnvironment();
// The arguments execHost hands on for an argument text: split at blanks and tabs, double
// quotes grouping (and going); every other sign is part of an argument. `quoted`, when given,
// tells for each whether it held a double quote.
std::vector<std::string> hostArguments(const std::string& args,
                                       std::vector<bool>* quoted = nullptr);
// Called with true just before a child program starts and with false when it has ended (the
// keyboard layer gives the terminal back to the child meanwhile).
void addExecHook(void (*hook)(bool starting));

}  // namespace dos
