// A small program for the exec tests: prints what it was given, ends with the code asked for.
//   CHILD code [words...]   prints "tail=[...]" and "dir=..." and ends with `code`
//   CHILD rt N              ends with the run-time error report N
//   CHILD fds               prints "open=..." for every file of drive C it holds open
//   CHILD lock              locks its current directory (waiting 100 ms) and prints
//                           "lock=<DOS error> joined=<0 or 1>"
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "CHILD");
    if (dos::paramStr(1) == "rt")
        dos::runtimeError(static_cast<dos::Error>(std::stoi(dos::paramStr(2))));
    if (dos::paramStr(1) == "fds") {
        const std::string drive = std::getenv("ZB_DRIVE_C");
        DIR* d = ::opendir("/proc/self/fd");
        while (dirent* e = d ? ::readdir(d) : nullptr) {
            char link[PATH_MAX] = {};
            const std::string fd = std::string("/proc/self/fd/") + e->d_name;
            if (::readlink(fd.c_str(), link, sizeof link - 1) > 0 &&
                std::string(link).starts_with(drive))
                bios::writeLine(std::string("open=") + link);
        }
        if (d) ::closedir(d);
        dos::halt(0);
    }
    if (dos::paramStr(1) == "lock") {
        dos::DirLock lock;
        const dos::Error error = lock.lock(".", dos::LockMode::kExclusive, 100);
        bios::writeLine("lock=" + std::to_string(dos::number(error)) +
                        " joined=" + std::to_string(lock.joined() ? 1 : 0));
        dos::halt(0);
    }
    bios::writeLine("tail=[" + dos::commandTail() + "]");
    bios::writeLine("dir=" + dos::currentDir());
    bios::writeLine("path=" + dos::getEnv("PATH"));
    const std::string code = dos::paramStr(1);
    dos::halt(code.empty() ? 0 : std::stoi(code));
}
