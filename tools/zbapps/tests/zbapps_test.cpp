// ZBAPPS on the default installation and a fixture tree of desktop entries (good ones and the
// bad inputs: no Exec, shell signs and quoting, a 5,000-character Name, bytes that are not
// UTF-8, a folder, a dangling link, 2,000 entries): the database files and pictures it
// leaves, CHKZB's verdict, and a second run that changes nothing.
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/console/tests/run_helpers.h"
#include "shell/tests/menu_keys.h"
#include "tests/support/installation.h"

namespace {

using zbtest::Installation;
namespace fs = std::filesystem;

class HostPrograms : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string command = "ZB_BUILD_DIR='" + std::string(ZB_BIN_DIR) + "/..' '" +
                                    ZB_SOURCE_DIR + "/disk/make_install.sh' '" +
                                    inst.drive().string() + "' E >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        fs::create_directories(home() / "applications");
        fs::create_directories(system() / "applications");
        fs::create_directories(bin());
    }

    fs::path base() const { return inst.drive().parent_path(); }
    fs::path home() const { return base() / "xdg-home"; }
    fs::path system() const { return base() / "xdg-system"; }
    fs::path bin() const { return base() / "bin"; }  // the host programs, first on PATH

    void programs(std::initializer_list<const char*> names) const {
        for (const char* name : names) {
            std::ofstream(bin() / name) << "#!/bin/sh\n";
            fs::permissions(bin() / name, fs::perms::owner_all);
        }
    }

    void entry(const fs::path& data, const std::string& name, const std::string& text) const {
        const fs::path path = data / "applications" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "[Desktop Entry]\n" << text;
    }
    void app(const std::string& name, const std::string& label, const std::string& exec,
             const std::string& more = "") const {
        entry(home(), name, "Type=Application\nName=" + label + "\nExec=" + exec + "\n" + more);
    }

    // zbapps with the fixture's programs first on PATH; `path` replaces PATH, `more` adds
    // settings or replaces the fixture's ("TERMINAL=...", "XDG_CURRENT_DESKTOP=GNOME").
    zbtest::RunResult zbapps(const fs::path& dir = {}, const std::string& path = "",
                             const std::string& more = "") const {
        const fs::path out = base() / "zbapps.out", err = base() / "zbapps.err";
        const std::string command =
            "cd '" + (dir.empty() ? inst.dir() : dir).string() + "' && env -i PATH='" +
            (path.empty() ? bin().string() + ":/usr/bin:/bin" : path) + "'" + " HOME='" +
            (base() / "home").string() + "' XDG_DATA_HOME='" + home().string() +
            "' XDG_DATA_DIRS='" + system().string() + "' XDG_CURRENT_DESKTOP=KDE ZB_DRIVE_C='" +
            inst.drive().string() + "' ZB_VIDEO=headless " + more + " '" + ZB_BIN_DIR +
            "/zbapps' >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, inst.readBytes(out.string()),
                inst.readBytes(err.string())};
    }

    // A headless session through ZB.BAT on `script`; its snapshots land in base().
    zbtest::RunResult session(const std::vector<std::string>& script) const {
        std::string text;
        for (const std::string& line : script) text += line + "\n";
        std::ofstream(base() / "script.txt") << text;
        const fs::path out = base() / "session.out", err = base() / "session.err";
        const std::string command =
            "cd '" + inst.dir().string() + "' && env -i PATH='" + bin().string() +
            ":/usr/bin:/bin' HOME='" + (base() / "home").string() + "' XDG_STATE_HOME='" +
            (base() / "state").string() + "' ZB_DRIVE_C='" + inst.drive().string() +
            "' ZB_VIDEO=headless ZB_SCRIPT='" + (base() / "script.txt").string() + "' ZB_TRACE='" +
            (base() / "trace.txt").string() + "' ZB_CLOCK='1994-06-01 12:00:00' GO='" +
            (base() / "go").string() + "' MARK='" + (base() / "mark").string() +
            "' timeout -s KILL 120 '" + ZB_BIN_DIR + "/zbcmd' ZB.BAT </dev/null >'" + out.string() +
            "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, inst.readBytes(out.string()),
                inst.readBytes(err.string())};
    }

    // A resident icon's "&" line run as the shell runs it (COMSPEC /C and the rest), with the
    // fixture's desktop entries and `path` for PATH (default: the fixture's programs first).
    int runIconLine(const std::string& line, const std::string& path = "") const {
        const std::string command =
            "cd '" + inst.dir().string() + "' && env -i PATH='" +
            (path.empty() ? bin().string() + ":/usr/bin:/bin" : path) + "' HOME='" +
            (base() / "home").string() + "' XDG_DATA_HOME='" + home().string() +
            "' XDG_DATA_DIRS='" + system().string() + "' XDG_STATE_HOME='" +
            (base() / "state").string() + "' ZB_DRIVE_C='" + inst.drive().string() +
            "' ZB_VIDEO=headless '" + ZB_BIN_DIR + "/zbcmd' /C '" + line.substr(1) + "' </dev/null";
        return std::system(command.c_str());
    }
    // A file of base() that a started program writes, once it is there (at most half a minute).
    std::string waitForFile(const std::string& name) const {
        for (int i = 0; i < 600 && !fs::exists(base() / name); ++i) ::usleep(50000);
        return inst.readBytes((base() / name).string());
    }

    // Every file of the installation directory with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(inst.dir()))
            if (e.is_regular_file())
                all[e.path().filename().string()] = inst.readBytes(e.path().string());
        return all;
    }

    void expectSound() const {
        const auto check = inst.run("chkzb");
        EXPECT_NE(check.out.find("No errors found."), std::string::npos) << check.out;
    }

    // The page of the Host programs sub-menu, found through the root page.
    std::vector<std::string> hostPage() const {
        const auto root = inst.readLines("ZB01.DAT");
        for (size_t i = 1; i + 2 < root.size(); ++i)
            if (root[i].size() >= 4 && root[i][0] == 'S' && root[i + 1] == "Host" &&
                root[i + 2] == "programs")
                return inst.readLines("ZB" + root[i].substr(1, 2) + ".DAT");
        return {};
    }

    // The icons of a page as entry + labels, and the ZB.CMD line of each resident one.
    std::map<std::string, std::string> commands() const {
        std::map<std::string, std::string> out;  // label line 1 -> command
        const auto page = hostPage();
        const auto cmd = inst.readLines("ZB.CMD");
        for (size_t i = 4; i + 3 < page.size() + 3 && i < page.size(); ++i) {
            if (page[i] == "0") continue;
            const std::string header = ":" + page[i].substr(0, 3);
            for (size_t c = 0; c + 1 < cmd.size(); ++c)
                if (cmd[c] == header) out[page[i + 1]] = cmd[c + 1];
            i += 3;
        }
        return out;
    }

    Installation inst;
};

// A 32x32 PNG: a red square with a transparent border.
void WritePng(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::vector<uint8_t> rgba(32 * 32 * 4, 0);
    for (int y = 6; y < 26; ++y)
        for (int x = 6; x < 26; ++x) {
            uint8_t* p = &rgba[(y * 32 + x) * 4];
            p[0] = 255, p[1] = 85, p[2] = 85, p[3] = 255;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 32;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
}

// The colours of a PNG (as 0xRRGGBB) and how often each occurs.
std::map<int, int> Colours(const fs::path& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::map<int, int> count;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return count;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    for (size_t i = 0; i + 2 < pixels.size(); i += 3)
        ++count[pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]];
    return count;
}

// The width of what a PNG shows in one colour.
int Extent(const fs::path& png, int rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return 0;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    int left = int(image.width), right = -1;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3)
        if ((pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]) == rgb) {
            const int x = int((i / 3) % image.width);
            left = std::min(left, x), right = std::max(right, x);
        }
    return right - left + 1;
}

// A square icon of one colour (0xRRGGBB, a colour of the 16) drawn as an SVG: a disc.
std::string DiscSvg(int rgb) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06X", rgb);
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">") +
           "<circle cx=\"32\" cy=\"32\" r=\"28\" fill=\"" + colour + "\"/></svg>\n";
}

// How many pixels of an SVG drawn by librsvg into a square of `side` are mostly opaque.
int OpaquePixels(const std::string& svg, int side) {
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    if (!handle) return -1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(side), double(side)};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    int count = 0;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint32_t px;
            std::memcpy(&px, data + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
            count += (px >> 24) >= 128;
        }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return count;
}

TEST_F(HostPrograms, ShowsTheMachinesApplicationsAndASecondRunChangesNothing) {
    app("editor.desktop", "Text Editor", "gedit %U", "Icon=fixture\n");
    WritePng(home() / "icons/hicolor/32x32/apps/fixture.png");
    app("shell.desktop", "Shell thing", R"(sh -c "echo a > /tmp/x; ls | wc")");
    app("quoted.desktop", "Quoted", R"(sh -c "echo \\"hi\\"")");
    app("long.desktop", std::string(5000, 'N'), "longname");
    app("term.desktop", "Top", "htop", "Terminal=true\n");
    app("tryok.desktop", "Try OK", "sh", "TryExec=sh\n");
    app("sub/nested.desktop", "Nested", "nested-app %f");
    app("zenobar.desktop", "ZENOBAR", "zenobar");
    app("gone.desktop", "Gone", "no-such-program-zb --x");
    programs({"gedit", "longname", "htop", "x-terminal-emulator", "nested-app", "sysapp"});
    // Not to be shown.
    app("hidden.desktop", "Hidden", "x", "Hidden=true\n");
    app("nodisplay.desktop", "NoDisplay", "x", "NoDisplay=true\n");
    app("gnome.desktop", "Gnome only", "x", "OnlyShowIn=GNOME;\n");
    app("notkde.desktop", "Not KDE", "x", "NotShowIn=XFCE;KDE;\n");
    app("tryexec.desktop", "Missing", "x", "TryExec=no-such-program-zb\n");
    entry(home(), "link.desktop", "Type=Link\nName=Link\nURL=file:///\n");
    entry(system(), "hidden.desktop", "Type=Application\nName=Shadowed\nExec=shadowed\n");
    entry(system(), "editor.desktop", "Type=Application\nName=Other Editor\nExec=other\n");
    entry(system(), "sysapp.desktop", "Type=Application\nName=System App\nExec=sysapp --flag %F\n");
    // Bad ones.
    entry(home(), "noexec.desktop", "Type=Application\nName=No Exec\n");
    entry(home(), "badutf.desktop", "Type=Application\nName=Bad \xff\xfe\nExec=bad\n");
    fs::create_directories(home() / "applications/dir.desktop");
    fs::create_symlink(base() / "nowhere.desktop", home() / "applications/dangling.desktop");

    const zbtest::RunResult first = zbapps();
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    for (const char* message : {"noexec.desktop: no Exec", "badutf.desktop: Name is not UTF-8",
                                "dir.desktop: a folder", "dangling.desktop: a link to nothing",
                                "gone.desktop left out: the program no-such-program-zb is not"})
        EXPECT_NE(first.out.find(message), std::string::npos) << message << "\n" << first.out;
    EXPECT_NE(first.out.find("Host programs: 8 added, 0 removed, 0 kept, 1 left out."),
              std::string::npos)
        << first.out;

    const std::map<std::string, std::string> want{
        {"Nested", "&start nested-app"},
        {"Quoted", "&start quoted.desktop"},  // its Exec the line cannot hold
        {std::string(10, 'N'), "&start longname"},
        {"Shell", R"(&start sh -c "echo a > /tmp/x; ls | wc")"},
        {"System App", "&start sysapp --flag"},
        {"Text", "&start gedit"},
        {"Top", "&start x-terminal-emulator -e htop"},
        {"Try OK", "&start sh"},
    };
    EXPECT_EQ(commands(), want);
    const auto page = hostPage();
    ASSERT_GE(page.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + 4),
              (std::vector<std::string>{"S01S", "Go to", "previous", "menu"}));
    EXPECT_EQ(std::vector<std::string>(page.begin() + 8, page.begin() + 12),
              (std::vector<std::string>{page[8].substr(0, 3) + "S", std::string(10, 'N'),
                                        std::string(10, 'N'), std::string(10, 'N')}));

    // The editor's icon shows its own picture: the PNG's red on the plate, and lettering.
    std::string editor;
    for (size_t i = 4; i + 3 < page.size(); i += 4)
        if (page[i + 1] == "Text") editor = page[i];
    ASSERT_EQ(editor.size(), 4u);
    EXPECT_EQ(editor[3], 'C');
    const std::string picture = editor.substr(0, 3) + "E.ICN";
    EXPECT_EQ(inst.readBytes(picture).size(), 1062u);
    ASSERT_EQ(inst.run("zbpic", {"topng", picture, (base() / "editor.png").string()}).exitCode, 0);
    const auto colours = Colours(base() / "editor.png");
    EXPECT_GT(colours.count(0xFF5555) ? colours.at(0xFF5555) : 0, 100) << "the icon's light red";
    EXPECT_GT(colours.count(0) ? colours.at(0) : 0, 50) << "outline and lettering";
    expectSound();

    const auto before = files();
    const zbtest::RunResult second = zbapps();
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("0 added, 0 removed, 8 kept"), std::string::npos) << second.out;
    EXPECT_EQ(files(), before);
}

// A terminal application runs in the terminal found first, given the program its own way; with
// none it is left out and named. The chosen terminal is then really run by the icon's line.
TEST_F(HostPrograms, RunsTerminalApplicationsInTheTerminalFound) {
    app("vim.desktop", "Vim", "vim %F", "Terminal=true\n");
    programs({"vim"});
    const fs::path only = bin();  // PATH: the fixture's programs and nothing else
    const struct {
        std::vector<const char*> terminals;
        std::string terminal;  // TERMINAL
        std::string command;   // "" : left out
    } cases[] = {
        {{}, "", ""},
        {{"xterm"}, "", "&start xterm -e vim"},
        {{"xterm", "kitty", "gnome-terminal"}, "", "&start gnome-terminal -- vim"},
        {{"xterm", "xfce4-terminal"}, "", "&start xfce4-terminal -x vim"},
        {{"xterm", "foot", "x-terminal-emulator"}, "", "&start x-terminal-emulator -e vim"},
        {{"xterm", "xdg-terminal-exec"}, "", "&start xdg-terminal-exec vim"},
        {{"xterm", "kitty"}, "kitty", "&start kitty vim"},
        {{"xterm", "myterm"}, "myterm", "&start myterm -e vim"},
        {{"xterm"}, "no-such-terminal", "&start xterm -e vim"},
    };
    for (const auto& k : cases) {
        for (const char* t : {"xterm", "kitty", "gnome-terminal", "xfce4-terminal", "foot",
                              "x-terminal-emulator", "xdg-terminal-exec", "myterm"})
            fs::remove(bin() / t);
        for (const char* t : k.terminals) programs({t});
        const zbtest::RunResult run =
            zbapps({}, only.string(), k.terminal.empty() ? "" : "TERMINAL=" + k.terminal);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const auto shown = commands();
        if (k.command.empty()) {
            EXPECT_NE(run.out.find("vim.desktop left out: no terminal to run it in"),
                      std::string::npos)
                << run.out;
            EXPECT_EQ(shown.count("Vim"), 0u);
        } else {
            EXPECT_EQ(shown.count("Vim") ? shown.at("Vim") : "", k.command) << run.out;
        }
    }

    // The fake xterm notes how it was called; the icon's line starts it beside the menu.
    std::ofstream(bin() / "xterm")
        << "#!/bin/sh\necho \"$*\" > '" << (base() / "xterm.tmp").string() << "'\nmv '"
        << (base() / "xterm.tmp").string() << "' '" << (base() / "xterm.ran").string() << "'\n";
    for (const char* t : {"gnome-terminal", "xfce4-terminal", "foot", "x-terminal-emulator",
                          "xdg-terminal-exec", "kitty", "myterm"})
        fs::remove(bin() / t);
    ASSERT_EQ(zbapps({}, only.string()).exitCode, 0);
    const std::string line = commands().at("Vim");
    ASSERT_EQ(line, "&start xterm -e vim");
    ASSERT_EQ(runIconLine(line, only.string() + ":/usr/bin:/bin"), 0);
    EXPECT_EQ(waitForFile("xterm.ran"), "-e vim\n");
}

// Each application gets the picture of its own icon, found as the desktop finds it: a PNG of
// hicolor, an SVG and an SVGZ of hicolor's scalable folder drawn at the plate's size, and a
// name of the current theme (KDE's setting) found through its Inherits chain before hicolor's
// icon of that name. Icons that cannot be drawn get the standard picture and a line.
TEST_F(HostPrograms, DrawsEachApplicationsOwnIcon) {
    constexpr int kRed = 0xFF5555, kGreen = 0x55FF55, kBlue = 0x5555FF, kYellow = 0xFFFF55;
    const fs::path hicolor = system() / "icons/hicolor";
    WritePng(hicolor / "32x32/apps/pngapp.png");  // light red
    std::ofstream(hicolor / "index.theme")
        << "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps,scalable/apps\n"
           "[32x32/apps]\nSize=32\nType=Threshold\n"
           "[scalable/apps]\nSize=128\nMinSize=1\nMaxSize=256\nType=Scalable\n";
    fs::create_directories(hicolor / "scalable/apps");
    std::ofstream(hicolor / "scalable/apps/svgapp.svg") << DiscSvg(kGreen);
    std::ofstream(base() / "blue.svg") << DiscSvg(kBlue);
    ASSERT_EQ(std::system(("gzip -c '" + (base() / "blue.svg").string() + "' > '" +
                           (hicolor / "scalable/apps/svgzapp.svgz").string() + "'")
                              .c_str()),
              0);
    std::ofstream(hicolor / "scalable/apps/themed.svg") << DiscSvg(kRed);  // not the theme's
    // The theme of the desktop inherits one that holds the icon, past one whose index is damaged.
    const fs::path themes = home() / "icons";
    fs::create_directories(themes / "Fixture");
    std::ofstream(themes / "Fixture/index.theme")
        << "[Icon Theme]\nName=Fixture\nInherits=Damaged,Parent,Fixture\nDirectories=\n";
    fs::create_directories(themes / "Damaged/48x48/apps");
    std::ofstream(themes / "Damaged/index.theme") << "\x01\xff[[[ not a key file\n";
    fs::create_directories(themes / "Parent/48x48/apps");
    std::ofstream(themes / "Parent/index.theme")
        << "[Icon Theme]\nName=Parent\nInherits=Fixture\nDirectories=48x48/apps\n"
           "[48x48/apps]\nSize=48\nType=Fixed\n";
    std::ofstream(themes / "Parent/48x48/apps/themed.svg") << DiscSvg(kYellow);
    fs::create_directories(base() / "home/.config");
    std::ofstream(base() / "home/.config/kdeglobals") << "[Icons]\nTheme=Fixture\n";
    // What cannot be drawn.
    std::ofstream(hicolor / "scalable/apps/broken.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>";
    std::ofstream(hicolor / "scalable/apps/loop.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " width=\"32\" height=\"32\"><g id=\"a\"><use xlink:href=\"#b\"/></g>"
           "<g id=\"b\"><use xlink:href=\"#a\"/></g></svg>";
    {
        std::ofstream huge(hicolor / "scalable/apps/huge.svg");
        huge << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">";
        for (int i = 0; i < 120000; ++i) huge << "<rect width=\"1\" height=\"1\" fill=\"red\"/>\n";
        huge << "</svg>";
    }
    fs::create_directories(base() / "folder.png");

    const struct {
        const char* id;
        std::string icon;
        int colour;  // 0: the standard picture
        std::string svg;
        const char* report;
    } cases[] = {
        {"pngapp", "pngapp", kRed, "", nullptr},
        {"svgapp", "svgapp", kGreen, DiscSvg(kGreen), nullptr},
        {"svgzapp", "svgzapp", kBlue, DiscSvg(kBlue), nullptr},
        {"themed", "themed", kYellow, DiscSvg(kYellow), nullptr},
        {"absolute", (hicolor / "scalable/apps/svgapp.svg").string(), kGreen, DiscSvg(kGreen),
         nullptr},
        {"afolder", (base() / "folder.png").string(), 0, "", nullptr},
        {"broken", "broken", 0, "", "broken.desktop shows the standard picture: "},
        {"loop", "loop", 0, "", "loop.desktop shows the standard picture: "},
        {"huge", "huge", 0, "", "huge.desktop shows the standard picture: "},
    };
    for (const auto& k : cases) {
        app(std::string(k.id) + ".desktop", k.id, k.id, "Icon=" + k.icon + "\n");
        programs({k.id});
    }
    const zbtest::RunResult run = zbapps();
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto page = hostPage();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        if (k.report) EXPECT_NE(run.out.find(k.report), std::string::npos) << run.out;
        std::string entry;
        for (size_t i = 4; i + 3 < page.size(); i += 4)
            if (page[i + 1] == k.id) entry = page[i];
        ASSERT_EQ(entry.size(), 4u);
        if (k.colour == 0) {
            EXPECT_EQ(entry[3], 'S') << "the standard picture";
            continue;
        }
        ASSERT_EQ(entry[3], 'C');
        const fs::path png = base() / (std::string(k.id) + ".png");
        ASSERT_EQ(inst.run("zbpic", {"topng", entry.substr(0, 3) + "E.ICN", png.string()}).exitCode,
                  0);
        const auto colours = Colours(png);
        for (int other : {kRed, kGreen, kBlue, kYellow})
            if (other != k.colour) EXPECT_EQ(colours.count(other), 0u) << std::hex << other;
        const int shown = colours.count(k.colour) ? colours.at(k.colour) : 0;
        EXPECT_GT(shown, 100);
        if (!k.svg.empty()) {
            // As many pixels as librsvg draws of the disc at the icon's side, which the disc's
            // width on the plate tells (it spans 56 of the drawing's 64).
            const int width = Extent(png, k.colour);
            const int drawn = OpaquePixels(k.svg, (width * 64 + 28) / 56);
            EXPECT_NEAR(shown, drawn, drawn / 8) << "drawn by the test: " << drawn;
        }
    }
}

// On GNOME the icon theme is a setting of the settings store (GSettings), not of GTK's files.
TEST_F(HostPrograms, TakesGnomesIconThemeFromTheSettingsStore) {
    const fs::path schemas = base() / "schemas";
    fs::create_directories(schemas);
    std::ofstream(schemas / "org.gnome.desktop.interface.gschema.xml")
        << "<schemalist><schema id=\"org.gnome.desktop.interface\" "
           "path=\"/org/gnome/desktop/interface/\"><key name=\"icon-theme\" type=\"s\">"
           "<default>'Fixture'</default></key></schema></schemalist>\n";
    ASSERT_EQ(std::system(("glib-compile-schemas '" + schemas.string() + "'").c_str()), 0);
    const fs::path theme = home() / "icons/Fixture/48x48/apps";
    fs::create_directories(theme);
    std::ofstream(theme.parent_path().parent_path() / "index.theme")
        << "[Icon Theme]\nName=Fixture\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\n";
    std::ofstream(theme / "themed.svg") << DiscSvg(0xFFFF55);
    fs::create_directories(home() / "icons/hicolor/scalable/apps");
    std::ofstream(home() / "icons/hicolor/scalable/apps/themed.svg") << DiscSvg(0xFF5555);
    app("themed.desktop", "Themed", "themed", "Icon=themed\n");
    programs({"themed"});
    const std::string gnome =
        "XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=memory "
        "GSETTINGS_SCHEMA_DIR='" +
        schemas.string() + "'";
    const zbtest::RunResult run = zbapps({}, "", gnome);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    const auto page = hostPage();
    ASSERT_GE(page.size(), 8u);
    ASSERT_EQ(page[4].size(), 4u);
    ASSERT_EQ(page[4][3], 'C');
    const fs::path png = base() / "themed.png";
    ASSERT_EQ(inst.run("zbpic", {"topng", page[4].substr(0, 3) + "E.ICN", png.string()}).exitCode,
              0);
    const auto colours = Colours(png);
    EXPECT_GT(colours.count(0xFFFF55) ? colours.at(0xFFFF55) : 0, 100) << "the theme's own";
    EXPECT_EQ(colours.count(0xFF5555), 0u) << "not hicolor's";
}

// Labels in the user's language, shortened to the plate by the entry's own words.
TEST_F(HostPrograms, LabelsSpeakTheUsersLanguage) {
    app("fr.desktop", "Image Editor", "fr",
        "Name[fr]=\xc3\x89"
        "diteur d'images\n");
    app("magick.desktop", "ImageMagick (color depth=q16)", "magick", "GenericName=Image Viewer\n");
    app("pl.desktop",
        "\xc5\x81\xc3\xb3"
        "d\xc5\xba Maps",
        "pl");
    programs({"fr", "magick", "pl"});
    const zbtest::RunResult run = zbapps({}, "", "LANGUAGE=fr LANG=fr_FR.UTF-8");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::map<std::string, std::vector<std::string>> labels;  // command -> label lines
    const auto page = hostPage();
    const auto byLabel = commands();
    for (size_t i = 4; i + 3 < page.size(); i += 4)
        labels[byLabel.at(page[i + 1])] = {page[i + 1], page[i + 2], page[i + 3]};
    const std::map<std::string, std::vector<std::string>> want{
        {"&start fr", {"Editeur", "d'images", ""}},
        {"&start magick", {"Image", "Viewer", ""}},
        {"&start pl", {"Lodz Maps", "", ""}},
    };
    EXPECT_EQ(labels, want);
    expectSound();
}

// Chosen in a session through ZB.BAT, a host program starts beside the menu: the page is back
// while the program still runs. One that fails at once or has gone leaves its reason on the
// text screen until a key.
TEST_F(HostPrograms, AChosenProgramRunsBesideTheMenu) {
    // Waits for the test's go-ahead, then leaves its mark.
    std::ofstream(bin() / "sleeper")
        << "#!/bin/sh\ni=0\nwhile [ ! -e \"$GO\" ] && [ $i -lt 1200 ]; do sleep 0.05; "
           "i=$((i+1)); done\necho ran > \"$MARK\"\n";
    std::ofstream(bin() / "failing") << "#!/bin/sh\necho cannot open display >&2\nexit 3\n";
    programs({"vanishing"});
    for (const char* name : {"sleeper", "failing"})
        fs::permissions(bin() / name, fs::perms::owner_all);
    app("a.desktop", "A sleeper", "sleeper");
    app("b.desktop", "B failing", "failing");
    app("c.desktop", "C vanishing", "vanishing");
    ASSERT_EQ(zbapps().exitCode, 0);
    fs::remove(bin() / "vanishing");  // uninstalled since zbapps ran

    // The Host programs page (Alt+H), its icons at positions 2 to 4; back and Quit at the end.
    using shell_test::Join;
    using shell_test::Launch;
    const zbtest::RunResult r = session(Join({
        {"key Alt+H", "wait 500", "snap page.png"},
        Launch(2),
        {"wait 500", "snap besides.png"},
        Launch(3),
        {"wait 3000", "snap failed.png", "key Enter", "wait 500", "snap failed-after.png"},
        Launch(4),
        {"wait 3000", "snap gone.png", "key Enter", "wait 500"},
        Launch(1),
        {"key Alt+Q"},
    }));
    EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    EXPECT_FALSE(fs::exists(base() / "mark")) << "the session waited for the program";
    const auto size = [&](const char* snap) {
        console_test::Png png;
        EXPECT_TRUE(console_test::readPng((base() / snap).string(), png)) << snap;
        return std::to_string(png.width) + "x" + std::to_string(png.height);
    };
    EXPECT_EQ(size("page.png"), "640x350");
    EXPECT_EQ(size("besides.png"), "640x350") << "the page is back while the program runs";
    EXPECT_EQ(size("failed.png"), "640x200") << "the reason stays on the text screen";
    EXPECT_EQ(size("failed-after.png"), "640x350") << "the key brings the page back";
    EXPECT_EQ(size("gone.png"), "640x200");
    for (const char* message :
         {"failing ended at once with exit code 3", "Cannot start vanishing: no such program",
          "Press any key to continue . . ."})
        EXPECT_NE(r.out.find(message), std::string::npos) << message << "\n" << r.out;
    EXPECT_NE(inst.readBytes((base() / "state/zenobar/programs.log").string())
                  .find("cannot open display\n"),
              std::string::npos);

    std::ofstream(base() / "go").flush();
    for (int i = 0; i < 1200 && !fs::exists(base() / "mark"); ++i) ::usleep(50000);
    EXPECT_TRUE(fs::exists(base() / "mark")) << "the program ran on after the session";
}

// The desktop is told of a start where the entry says the program ends the notification, or
// names its window's class; the entry's folder comes first.
TEST_F(HostPrograms, TellsTheDesktopOfTheStart) {
    app("notify.desktop", "Notify", "notify", "StartupNotify=true\n");
    app("class.desktop", "Class", "classy %U", "StartupWMClass=Classy-2.10\n");
    app("both.desktop", "Both", "both", "StartupNotify=true\nStartupWMClass=Both\nPath=/srv\n");
    app("plain.desktop", "Plain", "plain", "StartupNotify=false\n");
    programs({"notify", "classy", "both", "plain"});
    ASSERT_EQ(zbapps().exitCode, 0);
    const std::map<std::string, std::string> want{
        {"Notify", "&start /N notify"},
        {"Class", "&start /N:Classy-2.10 classy"},
        {"Both", "&start /D /srv /N:Both both"},
        {"Plain", "&start plain"},
    };
    EXPECT_EQ(commands(), want);
}

// An application whose command the menu's line cannot hold (too long, quotes, a percent sign)
// starts through its entry, which start reads: its Exec, folder and terminal as the entry says.
TEST_F(HostPrograms, StartsThroughTheEntryWhatTheLineCannotHold) {
    const fs::path work = base() / "work";
    fs::create_directories(work);
    std::ofstream(bin() / "recorder")
        << "#!/bin/sh\n{ printf '%s|' \"$@\"; echo; pwd; } > '"
        << (base() / "recorded.tmp").string() << "'\nmv '" << (base() / "recorded.tmp").string()
        << "' '" << (base() / "recorded").string() << "'\n";
    fs::permissions(bin() / "recorder", fs::perms::owner_all);
    app("long.desktop", "Long",
        R"(recorder --a-rather-long-option=with-a-value "two words" 100%% %U)",
        "Path=" + work.string() + "\nStartupNotify=true\n");
    ASSERT_EQ(zbapps().exitCode, 0);
    const std::string line = commands().at("Long");
    ASSERT_EQ(line, "&start long.desktop");
    ASSERT_EQ(runIconLine(line), 0);
    EXPECT_EQ(waitForFile("recorded"),
              "--a-rather-long-option=with-a-value|two words|100%|\n" + work.string() + "\n");
}

TEST_F(HostPrograms, FollowsTheMachineAndKeepsTheUsersIcons) {
    programs({"alpha", "beta", "gamma", "delta"});
    app("a.desktop", "Alpha", "alpha");
    app("b.desktop", "Beta", "beta");
    app("c.desktop", "Gamma", "gamma");
    ASSERT_EQ(zbapps().exitCode, 0);

    // The user adds an icon of their own to the sub-menu, as the shell does.
    inst.writeLines("ZB.TMP", {"mine --here"});
    const int code = inst.run("zbadd", {"R"}).exitCode;
    ASSERT_GT(code, 0);
    auto page = hostPage();
    const std::string own = "R" + zbtest::hex2(code) + "S";
    page.insert(page.end(), {own, "Mine", "", ""});
    const std::string pageFile = "ZB" + inst.readLines("ZBAPPS.DAT")[0].substr(1) + ".DAT";
    inst.writeLines(pageFile, page);

    fs::remove(home() / "applications/a.desktop");
    app("b.desktop", "Beta", "beta --new");
    app("d.desktop", "Delta", "delta");
    const zbtest::RunResult run = zbapps();
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("2 added, 2 removed, 1 kept"), std::string::npos) << run.out;
    const std::map<std::string, std::string> want{{"Beta", "&start beta --new"},
                                                  {"Gamma", "&start gamma"},
                                                  {"Delta", "&start delta"},
                                                  {"Mine", "&mine --here"}};
    EXPECT_EQ(commands(), want);
    EXPECT_EQ(inst.readBytes("ZB.CMD").find("alpha"), std::string::npos);
    expectSound();
}

TEST_F(HostPrograms, TakesWhatFitsOfTwoThousandEntries) {
    programs({"app"});
    for (int i = 0; i < 2000; ++i) {
        const std::string n = std::to_string(10000 + i).substr(1);
        app("app" + n + ".desktop", "App " + n, "app --number " + n + " %U");
    }
    const zbtest::RunResult run = zbapps();
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("1960 programs left out: the page is full"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("40 added"), std::string::npos) << run.out;
    EXPECT_EQ(commands().size(), 40u);
    const auto page = hostPage();
    for (size_t position : {39u, 40u, 41u, 42u}) {  // under the clock
        size_t line = 0, p = 1;
        while (p < position && line < page.size()) line += page[line] == "0" ? 1 : 4, ++p;
        ASSERT_LT(line, page.size());
        EXPECT_EQ(page[line], "0") << "position " << position;
    }
    expectSound();
}

TEST_F(HostPrograms, AMissingDataFolderHoldsNoApplications) {
    fs::remove_all(home());
    fs::remove_all(system());
    const zbtest::RunResult run = zbapps();
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("0 added, 0 removed, 0 kept, 0 left out."), std::string::npos)
        << run.out;
    EXPECT_EQ(hostPage().size(), 4u) << "the sub-menu holds its way back only";
    expectSound();
}

TEST_F(HostPrograms, RefusesAFolderThatIsNoInstallation) {
    const fs::path empty = base() / "empty";
    fs::create_directories(empty);
    const zbtest::RunResult run = zbapps(empty);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no ZB.BAT in "), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(empty));
}

TEST_F(HostPrograms, LeavesAnInstallationItCannotWriteWhole) {
    programs({"alpha"});
    app("a.desktop", "Alpha", "alpha");
    // As root a folder without write permission is still written; a folder where zbapps's
    // temporary has to go stops it just the same.
    const bool root = geteuid() == 0;
    if (root) fs::create_directory(inst.dir() / "ZBAPPS.TMP");
    const auto before = files();
    if (!root) fs::permissions(inst.dir(), fs::perms::owner_write, fs::perm_options::remove);
    const zbtest::RunResult run = zbapps();
    if (!root) fs::permissions(inst.dir(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot be written"), std::string::npos) << run.err;
    EXPECT_EQ(files(), before);
}

}  // namespace
