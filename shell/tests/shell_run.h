// An installation in a temporary folder and the shell run on it headless, as a user meets it:
// drive C: is <tmp>/C, the installation C:\ZB; a script drives the keys and the mouse, the
// trace tells the tones and the programs started, snapshots give the screen's colour numbers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/tests/run_helpers.h"
#include "shell/builds/build.h"

namespace shell_test {

using console_test::Png;

struct Result : console_test::Headless {
    // Trace lines that start with `prefix`.
    std::vector<std::string> lines(const std::string& prefix) const;
};

// One icon position of a page: an entry and its labels, or "0".
struct Position {
    Position(std::string e = "0", std::string a = "", std::string b = "", std::string c = "")
        : entry(std::move(e)), l1(std::move(a)), l2(std::move(b)), l3(std::move(c)) {}
    std::string entry;
    std::string l1, l2, l3;
};

class Installation {
  public:
    Installation();
    std::string hostPath(const std::string& dosRelative) const;  // under C:\ZB
    // DOS text lines into a file of C:\ZB.
    void write(const std::string& name, const std::vector<std::string>& lines) const;
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string read(const std::string& name) const;
    // The root page with its header (six settings + "230"), or another page without one.
    void page(const std::string& code, const std::vector<Position>& positions,
              const std::string& settings = "AT100N") const;
    // C:\BIN\PROBE.EXE: traces "probe <tail>|<current directory>" and ends with 0.
    void installProbe() const;
    void makeDir(const std::string& dosPath) const;  // e.g. "C:\\WORK"
    // The default installation for `display` (disk/make_install.sh): the programs under their
    // DOS names, ZB.BAT and the menu database with its sub-menu of programs and Quit.
    void installDefault(char display) const;
    // The programs of the default installation for `display` with a menu of the tests' own:
    // on the root page Programs (S02, Alt+P), Logo editor (B01), Check menus (B02, Alt+C) and
    // Quit (R01, Alt+Q); the Programs page holds three resident icons. No icon editor and
    // none of the disk's pictures.
    void installMenu(char display) const;
    // CHKZB's output on the installation.
    std::string check() const;
    bool exists(const std::string& name) const;
    // Runs build/bin/<program> with `args` on `script` (one command a line), the virtual
    // clock starting at `clock`.
    Result run(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& script,
               const std::string& clock = "2024-01-08 10:00:00") const;
    // A snapshot the script took with "snap NAME.png" (the name as written in the script).
    Png snap(const std::string& name) const;
    std::string snapPath(const std::string& name) const;

  private:
    console_test::TempDir dir_;
};

// The hash of a snapshot's colour numbers and palette, as kept in screens.txt.
std::string ScreenHash(const Png& png);
// Compares a snapshot with its line in shell/tests/screens.txt. A new or changed screen fails
// and leaves its PNG under the test binary's folder for a person to look at.
void ExpectScreen(const Installation& install, const std::string& snapName,
                  const std::string& screenName);

// Pixels that differ between two snapshots of the same size, as a bounding box.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};
Box Difference(const Png& a, const Png& b);
// Whether the rectangle holds only colour `colour`.
bool AllOf(const Png& png, int left, int top, int right, int bottom, int colour);
// Whether two snapshots agree inside the rectangle.
bool SameIn(const Png& a, const Png& b, int left, int top, int right, int bottom);

// The picture rectangle of slot n (1..45) on a display, as the page draws it.
Box SlotCell(const shell::DisplayLayout& layout, int n);
// An image block of `width` x `height` with `planes` planes, pixel colours from `colourAt`.
std::vector<uint8_t> MakeBlock(int width, int height, int planes, int (*colourAt)(int, int));
// Pixels of a snapshot that are not colour 0.
int LitPixels(const Png& png);
Box LitBox(const Png& png);

}  // namespace shell_test
