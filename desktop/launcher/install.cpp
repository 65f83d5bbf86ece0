#include "desktop/launcher/install.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "desktop/launcher/log.h"
#include "desktop/launcher/process.h"

namespace launcher {
namespace {

constexpr const char* kStagePrefix = ".zb-stage.";
// Stamps of what was put in place, beside the menu in drive C's folder.
constexpr const char* kProgramsStamp = ".zenobar-programs";
constexpr const char* kAppsStamp = ".zenobar-apps";

std::string ownFolder() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) fail("cannot find the launcher's own folder");
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

bool isFile(const std::string& path, off_t* size = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size != nullptr) *size = st.st_size;
    return true;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string statLine(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path + " -\n";
    return path + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "\n";
}

// The folder itself, not what it holds (a folder restored from a copy is another).
std::string folderLine(const std::string& path) {
    struct stat st {};
    return path + " " + (::stat(path.c_str(), &st) == 0 ? std::to_string(st.st_ino) : "-") + "\n";
}

// What the installation's programs were made from: this launcher's version, the disk's files
// as they are now, and the menu folder itself (one restored from a copy is another)
// (quirk launcher-start).
std::string programsStamp(const Layout& layout, const std::string& menu) {
    std::string s = "zenobar " ZB_VERSION "\n" + layout.programs + "\n" + folderLine(menu);
    for (const std::string& name : entries(layout.disk)) s += statLine(layout.disk + "/" + name);
    return s;
}

// The folders zbapps reads desktop entries from, as they are now, and the PATH it looks
// programs up on.
std::string appsStamp(const std::string& menu) {
    std::string s = "PATH " + env("PATH") + "\n" + folderLine(menu);
    std::string dirs = env("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::vector<std::string> folders{xdgHome("XDG_DATA_HOME", ".local/share")};
    for (size_t from = 0; from <= dirs.size();) {
        const size_t colon = std::min(dirs.find(':', from), dirs.size());
        if (colon > from) folders.push_back(dirs.substr(from, colon - from));
        from = colon + 1;
    }
    for (const std::string& f : folders) {
        const std::string apps = f + "/applications";
        s += statLine(apps);
        for (const std::string& sub : entries(apps))
            if (struct stat st{};
                ::stat((apps + "/" + sub).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                s += statLine(apps + "/" + sub);
    }
    return s;
}

bool writeStamp(const std::string& path, const std::string& stamp) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << stamp;
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// The steps run without the session's script, trace or window (quirk pre-session-steps).
std::vector<std::string> stepEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> set{"ZB_VIDEO=headless"};
    set.insert(set.end(), extra.begin(), extra.end());
    return environmentWith({"ZB_SCRIPT", "ZB_TRACE", "ZB_SESSION"}, set);
}

// The likely reason why files did not get written into `folder`.
std::string likelyCause(const std::string& folder) {
    if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder + " cannot be written";
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return "files may be at most " + std::to_string(limit.rlim_cur / 1024) +
               " KB here (a file size limit, ulimit -f)";
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) == 0 &&
        static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 16ull << 20)
        return "the disk is full";
    return "the installer's messages are in " + logPath();
}

// The files a whole installation for `display` holds, with what each must hold where it is
// known (the programs: the stub that names each; a new menu's logo: as large as the disk's).
std::vector<std::string> missingFiles(const std::string& menu, const Layout& layout, char display,
                                      bool fresh) {
    const std::string shell = display == 'G' ? "ZB_G" : display == 'H' ? "ZB_H" : "ZB_C";
    std::vector<std::pair<std::string, std::string>> wanted{
        {"ZB.BAT", ""},     {"ZB.USR", ""},   {"ZB.CMD", ""},
        {"ZBFREE.DAT", ""}, {"ZB01.DAT", ""}, {std::string("ZB_") + display + ".CUR", ""}};
    if (fresh) {
        const std::string logo = std::string("ZB_") + display + ".LGO";
        wanted.emplace_back(logo, layout.disk + "/" + logo);
    }
    for (const std::string& program :
         {shell, std::string("ZBADD"), std::string("ZBDEL"), std::string("ZBCMD"),
          std::string("CHKZB"), std::string("ZBHIDDEN"), std::string("ZBEDIT")}) {
        std::string host = program;
        std::transform(host.begin(), host.end(), host.begin(), ::tolower);
        if (isFile(layout.programs + "/" + host))
            wanted.emplace_back(program + ".EXE", "ZENOBAR PROGRAM " + host + "\r\n");
    }
    std::vector<std::string> missing;
    for (const auto& [name, like] : wanted) {
        off_t size = 0, want = 0;
        const bool there = isFile(menu + "/" + name, &size) && size > 0;
        const bool stub = like.rfind("ZENOBAR PROGRAM ", 0) == 0;
        if (!there || (stub && slurp(menu + "/" + name) != like) ||
            (!stub && !like.empty() && isFile(like, &want) && size != want))
            missing.push_back(name + (there ? " (cut short)" : ""));
    }
    return missing;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// In this process, not as a step: a stop (which ends the steps) comes to remove what a stopped
// step left, and must not end its own removal.
void removeAll(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

// A staging folder beside the menu, with a lock that the steps working in it inherit and hold
// while they run (so that a later start knows when it may remove it).
struct Stage {
    std::string folder, lock;
    int lock_fd = -1;
};

Stage makeStage(const std::string& drive_c) {
    Stage s;
    std::string pattern = drive_c + "/" + kStagePrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        fail("cannot make a staging folder in " + drive_c + ": " + likelyCause(drive_c));
    s.folder = pattern;
    s.lock = s.folder + ".lock";
    s.lock_fd = ::open(s.lock.c_str(), O_RDWR | O_CREAT, 0600);  // inherited on purpose
    if (s.lock_fd < 0 || ::flock(s.lock_fd, LOCK_EX) != 0)
        fail("cannot make a staging folder in " + drive_c + ": " + likelyCause(drive_c));
    return s;
}

void dropStage(Stage& s) {
    removeAll(s.folder);
    ::unlink(s.lock.c_str());
    ::close(s.lock_fd);
}

[[noreturn]] void stageFailed(Stage& s, const std::string& why, const std::string& output) {
    if (!output.empty()) logLine(output);
    dropStage(s);
    fail(why);
}

// ZBINST on the stage as drive C (through make_install.sh), then the check that what it left
// is whole (quirk launcher-whole).
void installOnStage(Stage& s, const Layout& layout, char display, bool fresh,
                    const std::string& what) {
    std::string output;
    std::vector<std::string> argv{layout.make_install, s.folder};
    if (fresh) argv.push_back(std::string(1, display));
    const int status = runStep(
        argv, s.folder,
        stepEnvironment({"ZB_DISK_DIR=" + layout.disk, "ZB_PROGRAM_DIR=" + layout.programs}),
        output);
    if (stopped()) {
        dropStage(s);
        fail("stopped by a signal while " + what);
    }
    const std::string menu = s.folder + "/ZB";
    const std::vector<std::string> missing = missingFiles(menu, layout, display, fresh);
    if (status != 0 || !missing.empty()) {
        std::string why = what + " failed";
        if (!missing.empty()) why += ": " + joined(missing) + " did not get written";
        why += "; " + likelyCause(s.folder);
        stageFailed(s, why + ". Nothing was changed.", output);
    }
}

void installAfresh(const std::string& drive_c, const Layout& layout, char display) {
    Stage s = makeStage(drive_c);
    installOnStage(s, layout, display, true, "installing the menu");
    const std::string menu = drive_c + "/ZB";
    ::rmdir(menu.c_str());  // an empty folder of that name gives way
    if (std::rename((s.folder + "/ZB").c_str(), menu.c_str()) != 0)
        stageFailed(s, "cannot put the new menu in place as " + menu + ": " + likelyCause(drive_c),
                    "");
    dropStage(s);
}

// A copy of the menu is refreshed on the stage and swapped with the menu in one step.
void refresh(const std::string& drive_c, const Layout& layout, char display) {
    Stage s = makeStage(drive_c);
    const std::string menu = drive_c + "/ZB", staged = s.folder + "/ZB";
    std::string output;
    if (runStep({"/bin/cp", "-a", "--", menu, staged}, drive_c, stepEnvironment({}), output) != 0)
        stageFailed(s,
                    "renewing the programs failed: the menu could not be copied; " +
                        likelyCause(drive_c) + ". Nothing was changed.",
                    output);
    installOnStage(s, layout, display, false, "renewing the programs");
    if (::syscall(SYS_renameat2, AT_FDCWD, staged.c_str(), AT_FDCWD, menu.c_str(),
                  RENAME_EXCHANGE) != 0) {
        // A file system that cannot swap two folders in one step: the old one steps aside.
        const std::string old = s.folder + "/OLD";
        if (std::rename(menu.c_str(), old.c_str()) != 0 ||
            std::rename(staged.c_str(), menu.c_str()) != 0) {
            std::rename(old.c_str(), menu.c_str());
            stageFailed(
                s,
                "cannot put the renewed menu in place in " + drive_c + ": " + likelyCause(drive_c),
                "");
        }
    }
    dropStage(s);
}

// The display letter the installation's ZB.BAT starts its shell with.
char installedDisplay(const std::string& bat, char fallback) {
    std::istringstream lines(slurp(bat));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() == 6 && (line.rfind("zb_", 0) == 0 || line.rfind("ZB_", 0) == 0) &&
            line[4] == ' ')
            return static_cast<char>(::toupper(line[5]));
    }
    return fallback;
}

}  // namespace

Layout findLayout() {
    const std::string here = ownFolder();
    return Layout{here + "/" ZB_LAUNCHER_PROGRAMS, here + "/" ZB_LAUNCHER_DISK,
                  ZB_LAUNCHER_MAKE_INSTALL[0] == '/' ? std::string(ZB_LAUNCHER_MAKE_INSTALL)
                                                     : here + "/" ZB_LAUNCHER_MAKE_INSTALL};
}

void removeDeadStaging(const std::string& drive_c) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(drive_c.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            // Older launchers staged a new menu as .zb-install.*; nobody works there now.
            if ((name.rfind(kStagePrefix, 0) == 0 || name.rfind(".zb-install.", 0) == 0) &&
                name.find(".lock") == std::string::npos)
                names.push_back(name);
        }
        ::closedir(d);
    }
    for (const std::string& name : names) {
        const std::string folder = drive_c + "/" + name, lock = folder + ".lock";
        // Steps of a killed start may still be working there: they end on their own.
        const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            for (int waitedMs = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0 && waitedMs < 10000;
                 waitedMs += 20)
                ::usleep(20000);
        }
        removeAll(folder);
        ::unlink(lock.c_str());
        if (fd >= 0) ::close(fd);
    }
}

void prepareInstallation(const Settings& settings, const Layout& layout, bool may_refresh) {
    const std::string& drive_c = settings.drives.at('C');
    const std::string menu = drive_c + "/ZB", bat = menu + "/ZB.BAT";
    removeDeadStaging(drive_c);
    if (!isFile(layout.disk + "/ZBINST.EXE"))
        fail("no distribution disk with ZBINST.EXE in " + layout.disk + " (build first)");
    if (isFile(bat)) {
        if (slurp(drive_c + "/" + kProgramsStamp) != programsStamp(layout, menu)) {
            if (!may_refresh) {
                warn("another session runs on " + menu +
                     ": its programs are renewed at the next start");
            } else {
                refresh(drive_c, layout, installedDisplay(bat, settings.display));
                writeStamp(drive_c + "/" + kProgramsStamp, programsStamp(layout, menu));
            }
        }
    } else {
        for (const char* name : {"ZB.USR", "ZB.CMD", "ZBFREE.DAT", "ZB01.DAT"})
            if (isFile(menu + "/" + name))
                fail(menu +
                     " holds menu files but no ZB.BAT, so no menu is installed over them. To start "
                     "with a new menu, move the folder away and start again:  mv '" +
                     menu + "' '" + menu +
                     ".old' && zenobar   -- or keep the menu elsewhere: drive_c = /another/folder "
                     "in " +
                     xdgHome("XDG_CONFIG_HOME", ".config") + "/zenobar/zenobar.conf");
        installAfresh(drive_c, layout, settings.display);
        writeStamp(drive_c + "/" + kProgramsStamp, programsStamp(layout, menu));
    }
    // The machine's applications in the "Host programs" sub-menu, when its folders changed; a
    // failure there is reported and the menu starts all the same.
    const std::string zbapps = layout.programs + "/zbapps";
    if (!settings.host_programs || ::access(zbapps.c_str(), X_OK) != 0) return;
    const std::string stamp = appsStamp(menu);
    if (slurp(drive_c + "/" + kAppsStamp) == stamp) return;
    std::string output;
    if (runStep({zbapps, "--quiet"}, menu, stepEnvironment({}), output) == 0) {
        writeStamp(drive_c + "/" + kAppsStamp, stamp);
    } else {
        if (!output.empty()) logLine(output);
        warn("the host programs were not updated");
    }
}

}  // namespace launcher
