/*
 * Runs a Weston or a Sway compositor as a child process, takes pictures of its screen and measures
 * them. A start checks for the tools, writes a configuration, launches the compositor and polls
 * until it serves; it gives "" on success and otherwise the reason as text. The environment for
 * client programs rests on names set by start, so start comes first. Screenshots run an outside
 * tool and decode its PNG into the pixels that longestRun searches. Both classes stop through one
 * helper, which leaves the pid at -1 so that stopping again does nothing.
 */
#include "tests/wayland_window/compositor.h"

#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/console/tests/x_server.h"

namespace wayland_window {
namespace {

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool readRgb(const std::string& path, shell_window::Rgb& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    // libpng reports an error by jumping back to this point, so a damaged picture ends in false
    // with the reader and the file released. By then `out` may already hold a size and some rows.
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(reader, file);
    png_read_info(reader, info);
    // Palette, grey, 16-bit and transparent pictures are all brought to three 8-bit samples a
    // pixel, which the indexing by x * 3 below depends on. The row size is asked for only after
    // the update, when it counts the converted samples.
    png_set_expand(reader);
    png_set_strip_16(reader);
    png_set_strip_alpha(reader);
    png_set_gray_to_rgb(reader);
    png_read_update_info(reader, info);
    out.width = static_cast<int>(png_get_image_width(reader, info));
    out.height = static_cast<int>(png_get_image_height(reader, info));
    std::vector<png_byte> row(png_get_rowbytes(reader, info));
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        png_read_row(reader, row.data(), nullptr);
        // Packs red, green and blue as 0xRRGGBB: the bytes 12, 34, 56 (hexadecimal) become
        // 0x123456.
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(file);
    return true;
}

// Ends a compositor: asked, then told after 5 s.
void end(pid_t& pid) {
    // kill() takes 0 and negative numbers as process groups or as every process, so they must not
    // get through.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // 250 waits of 20 ms make the 5 s. The loop also ends when waitpid has reaped the process; the
    // next waitpid then gives -1, not 0, and no SIGKILL is sent to a pid that is no longer ours.
    for (int i = 0; i < 250 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i) sleepMs(20);
    if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

}  // namespace

Weston::~Weston() {
    stop();
}

std::string Weston::start(const Output& output, const std::string& xDisplay,
                          const std::string& shell) {
    if (!console_test::onPath("weston") || !console_test::onPath("weston-screenshooter"))
        return "needs weston";
    runtime_ = dir_.file("run");
    ::mkdir(runtime_.c_str(), 0700);
    // Shared by all Weston objects of the test process: its third start, in process 4711, gets
    // "zbtest-4711-3".
    static int serial = 0;
    socket_ = "zbtest-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    // Windows appear and go at once: no animation between a picture and the screen.
    {
        // The block closes the stream, so that the file is complete before weston reads it.
        std::ofstream ini(dir_.file("weston.ini"));
        ini << "[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
            << "focus-animation=none\n";
        if (repaintWindowMs_ > 0) ini << "[core]\nrepaint-window=" << repaintWindowMs_ << "\n";
    }
    // The proto scope puts protocol messages into the log, where the wait below looks for
    // weston_desktop_shell.
    std::vector<std::string> argv = {"/usr/bin/env",
                                     "weston",
                                     "--config=" + dir_.file("weston.ini"),
                                     "--socket=" + socket_,
                                     "--idle-time=0",
                                     "--debug",
                                     "--logger-scopes=log,proto",
                                     "--log=" + dir_.file(socket_ + ".log"),
                                     "--width=" + std::to_string(output.width),
                                     "--height=" + std::to_string(output.height),
                                     "--scale=" + std::to_string(output.scale)};
    if (!shell.empty()) argv.push_back("--shell=" + shell);
    std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", runtime_}};
    // Without an X display the screen exists in memory only; with one, weston opens as a window
    // there. The options go in at index 2, right behind "weston", as anything earlier would be
    // read by env.
    if (xDisplay.empty()) {
        argv.insert(argv.begin() + 2, {"--backend=headless-backend.so", "--use-pixman"});
    } else {
        argv.insert(argv.begin() + 2, {"--backend=x11-backend.so", "--use-pixman"});
        env["DISPLAY"] = xDisplay;
    }
    const console_test::Process p = console_test::start(argv, env, dir_.path().string());
    pid_ = p.pid;
    // Serving once its socket is there and its shell has drawn the desktop. Each start logs
    // into a file of its own: a compositor started again in the same folder must not be taken
    // for ready on its predecessor's lines.
    for (int i = 0; i < 1500; ++i) {
        // Any answer but 0 means there is no running child left. The pid is forgotten at once,
        // since the system may give the number to another process.
        if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
            pid_ = -1;
            return "weston could not start: " + console_test::slurp(p.err);
        }
        // A shell named by the caller counts as ready with the socket alone; the log is searched
        // just for the default one.
        if (std::filesystem::exists(runtime_ + "/" + socket_) &&
            (!shell.empty() || log().find("weston_desktop_shell") != std::string::npos))
            return "";
        sleepMs(20);
    }
    stop();
    return "weston did not start within 30 s";
}

void Weston::stop() {
    end(pid_);
}

std::map<std::string, std::string> Weston::environment() const {
    return {{"WAYLAND_DISPLAY", socket_}, {"XDG_RUNTIME_DIR", runtime_}};
}

std::string Weston::log() const {
    return console_test::slurp(dir_.file(socket_ + ".log"));
}

bool Weston::screenshot(shell_window::Rgb& out) {
    // The tool is given no file name, so each shot gets a numbered folder of its own, where the
    // .png found can't be from an earlier shot.
    const std::string folder = dir_.file("shot" + std::to_string(++shots_));
    std::filesystem::create_directory(folder);
    std::map<std::string, std::string> env = environment();
    const console_test::Outcome r =
        console_test::run({"/usr/bin/env", "weston-screenshooter"}, env, folder);
    if (r.code != 0) return false;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".png") return readRgb(e.path().string(), out);
    return false;
}

Sway::~Sway() {
    stop();
}

std::string Sway::start(int width, int height) {
    for (const char* program : {"sway", "swaymsg", "grim", "wtype"})
        if (!console_test::onPath(program)) return std::string("needs ") + program;
    runtime_ = dir_.file("run");
    ::mkdir(runtime_.c_str(), 0700);
    const std::string config = dir_.file("sway.conf");
    {
        std::ofstream c(config);
        // Scale 1 keeps one picture pixel to one output pixel, and the floating limits let a
        // window take any size from 1 x 1 up.
        c << "output HEADLESS-1 mode " << width << "x" << height << " scale 1\n"
          << "floating_maximum_size -1 x -1\nfloating_minimum_size 1 x 1\n";
    }
    std::vector<std::string> argv = {"/usr/bin/env"};
    // Under root, sway runs as user 65534, who must own the runtime folder to make sockets in it
    // and be able to reach and read the configuration. The second env, behind setpriv, takes the
    // WLR_ settings that follow; without root the first one does.
    if (::geteuid() == 0) {
        if (!console_test::onPath("setpriv")) return "needs setpriv to run sway as nobody";
        if (::chown(runtime_.c_str(), 65534, 65534) != 0) return "cannot hand the folder on";
        ::chmod(dir_.path().c_str(), 0755);
        ::chmod(config.c_str(), 0644);
        argv = {"/usr/bin/env",  "setpriv",        "--reuid=65534",
                "--regid=65534", "--clear-groups", "/usr/bin/env"};
    }
    for (const char* a : {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                          "WLR_RENDERER=pixman", "sway", "-c"})
        argv.push_back(a);
    argv.push_back(config);
    const console_test::Process p = console_test::start(
        argv, {{"XDG_RUNTIME_DIR", runtime_}, {"HOME", runtime_}}, dir_.path().string());
    pid_ = p.pid;
    for (int i = 0; i < 1500; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
            pid_ = -1;
            return "sway could not start: " + console_test::slurp(p.err);
        }
        // The socket file alone is not enough: sway must also answer a request before it counts as
        // started.
        if (std::filesystem::exists(runtime_ + "/wayland-1") && message({"-t", "get_version"}))
            return "";
        sleepMs(20);
    }
    stop();
    return "sway did not start within 30 s";
}

void Sway::stop() {
    end(pid_);
}

std::map<std::string, std::string> Sway::environment() const {
    return {{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", runtime_}};
}

bool Sway::message(const std::vector<std::string>& args, std::string* out) {
    std::string socket;
    if (std::filesystem::exists(runtime_))
        for (const auto& e : std::filesystem::directory_iterator(runtime_))
            if (e.path().filename().string().rfind("sway-ipc.", 0) == 0) socket = e.path();
    // No IPC socket yet is an ordinary false, so the polling in start simply tries again.
    if (socket.empty()) return false;
    std::vector<std::string> argv = {"/usr/bin/env", "swaymsg", "-s", socket};
    argv.insert(argv.end(), args.begin(), args.end());
    const console_test::Outcome r = console_test::run(argv, {}, dir_.path().string());
    // The output is handed over even when swaymsg fails.
    if (out != nullptr) *out = r.out;
    return r.code == 0;
}

bool Sway::screenshot(shell_window::Rgb& out) {
    const std::string file = dir_.file("shot" + std::to_string(++shots_) + ".png");
    const console_test::Outcome r =
        console_test::run({"/usr/bin/env", "grim", file}, environment(), dir_.path().string());
    return r.code == 0 && readRgb(file, out);
}

// True means that wtype ended well, not that the window has already dealt with the keys.
bool Sway::type(const std::string& text) {
    // Each wtype is a keyboard of its own, which the window gets to know only when it comes:
    // the keys wait until it has.
    return console_test::run({"/usr/bin/env", "wtype", "-s", "300", text}, environment(),
                             dir_.path().string())
               .code == 0;
}

// Finds the widest horizontal run of exactly `colour`; without a match the default Stretch comes
// back.
Stretch longestRun(const shell_window::Rgb& shot, uint32_t colour) {
    Stretch best;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width;) {
            // In a row A A B A A A searched for A, x = 0 gives width 2, x = 2 matches nothing and
            // moves on by one, and x = 3 gives width 3, so the result starts at 3. Without that
            // step of one the loop would stay at B forever.
            int end = x;
            while (end < shot.width && shot.at(end, y) == colour) ++end;
            // Strictly greater, so among equal runs the topmost wins, then the leftmost.
            if (end - x > best.width) best = Stretch{x, y, end - x};
            x = end > x ? end : x + 1;
        }
    return best;
}

}  // namespace wayland_window
