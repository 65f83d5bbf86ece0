#include "platform/console/tests/run_helpers.h"

#include <fcntl.h>
#include <png.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace console_test {

void TempDir::write(const std::string& name, const std::string& text) const {
    zbtest::writeHostFile(file(name), text);
}

std::string TempDir::read(const std::string& name) const {
    return slurp(file(name));
}

Process start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              const std::string& folder) {
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // The test's own display only: never the desktop's the tests are run on.
        if (name.rfind("ZB_", 0) != 0 && name != "DISPLAY" && name != "WAYLAND_DISPLAY" &&
            env.count(name) == 0)
            envText.push_back(entry);
    }
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> av, ev;
    for (const auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    for (const auto& e : envText) ev.push_back(const_cast<char*>(e.c_str()));
    ev.push_back(nullptr);
    static int serial = 0;
    Process p;
    p.out = folder + "/.out" + std::to_string(++serial);
    p.err = folder + "/.err" + std::to_string(serial);
    p.pid = ::fork();
    if (p.pid == 0) {
        const int out = ::open(p.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(p.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::dup2(none, 0);
        // Nothing else of the test goes with it: a program that outlives the test must not
        // hold the test's files (or a lock its runner holds) open.
        ::syscall(SYS_close_range, 3u, ~0u, 0u);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(av[0], av.data(), ev.data());
        ::_exit(127);
    }
    return p;
}

std::string slurp(const std::string& path) {
    return zbtest::readHostFile(path);
}

bool saw(const Process& process, const std::string& start, int tries) {
    for (int i = 0; i < tries; ++i) {
        for (const auto& l : lines(slurp(process.out)))
            if (l.rfind(start, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

Outcome finish(const Process& p) {
    int status = 0;
    ::waitpid(p.pid, &status, 0);
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    r.out = slurp(p.out);
    r.err = slurp(p.err);
    std::remove(p.out.c_str());
    std::remove(p.err.c_str());
    return r;
}

Outcome run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& folder) {
    return finish(start(argv, env, folder));
}

Headless runHeadless(const TempDir& dir, const std::vector<std::string>& argv,
                     const std::vector<std::string>& script, const std::string& clock,
                     const std::string& folder) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    dir.write("script.txt", text);
    std::error_code ignored;
    std::filesystem::remove(dir.file("trace.txt"), ignored);
    const Outcome o = run(argv,
                          {{"ZB_VIDEO", "headless"},
                           {"ZB_SCRIPT", dir.file("script.txt")},
                           {"ZB_CLOCK", clock},
                           {"ZB_TRACE", dir.file("trace.txt")},
                           {"ZB_DRIVE_C", (dir.path() / "C").string()}},
                          folder);
    return {o.code, o.out, o.err, lines(dir.read("trace.txt"))};
}

std::string probePath() {
    return std::string(ZB_TEST_BIN_DIR) + "/console_probe";
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

}  // namespace console_test

namespace console_test {

bool readPng(const std::string& path, Png& png) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(reader, file);
    png_read_info(reader, info);
    png.width = static_cast<int>(png_get_image_width(reader, info));
    png.height = static_cast<int>(png_get_image_height(reader, info));
    png.indexed = png_get_color_type(reader, info) == PNG_COLOR_TYPE_PALETTE;
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(reader, info, &palette, &count);
    png.palette.clear();
    for (int i = 0; i < count; ++i)
        png.palette.push_back((palette[i].red << 16) | (palette[i].green << 8) | palette[i].blue);
    png_set_packing(reader);
    png_read_update_info(reader, info);
    png.pixels.assign(static_cast<size_t>(png.width) * png.height, 0);
    for (int y = 0; y < png.height; ++y)
        png_read_row(reader, &png.pixels[static_cast<size_t>(y) * png.width], nullptr);
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(file);
    return true;
}

void expectHelloScreen(const Png& text) {
    EXPECT_EQ(text.width, 640);
    EXPECT_EQ(text.height, 200);
    if (text.width != 640 || text.height != 200) return;
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) lit += text.at(x, y) == 7;
    EXPECT_GT(lit, 20) << "\"hello\" shows in the first cells";
    EXPECT_EQ(text.at(0, 100), 0);
}

}  // namespace console_test
