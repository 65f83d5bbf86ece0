// Build-time generator of the font tables: reads the bitmap glyph text file and the Hershey
// font files (simplex and triplex Roman) and writes one C++ source with the tables, so that
// the programs carry their fonts and read nothing at run time.
//
//   zb_fontgen BITMAP.txt TRIPLEX.jhf SMALL.jhf OUT.cpp
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& where, int line, const std::string& why) {
    std::cerr << where << ":" << line << ": " << why << "\n";
    std::exit(1);
}

// ---- Bitmap glyphs ------------------------------------------------------------------------
// A glyph starts with its character in quotes ('A'), or the code of a character of the PC
// character set in digits ('196'), then eight rows of '#' and '.'.
int glyphCode(const std::string& text) {
    if (text.size() < 3 || text.front() != '\'' || text.back() != '\'') return -1;
    const std::string inner = text.substr(1, text.size() - 2);
    if (inner.size() == 1) return static_cast<uint8_t>(inner[0]);
    if (inner.size() > 3 || inner.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int code = std::stoi(inner);
    return code <= 255 ? code : -1;
}

std::vector<std::vector<uint8_t>> readBitmap(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, 0, "cannot open");
    std::vector<std::vector<uint8_t>> glyphs(256);
    std::string text;
    int lineNo = 0, code = -1, rows = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == ';') {
            if (code >= 0 && rows != 8) fail(path, lineNo, "a glyph needs eight rows");
            continue;
        }
        if (const int named = glyphCode(text); named >= 0) {
            if (code >= 0 && rows != 8) fail(path, lineNo, "a glyph needs eight rows");
            code = named;
            if (!glyphs[code].empty()) fail(path, lineNo, "character given twice");
            rows = 0;
            continue;
        }
        if (code < 0 || rows == 8) fail(path, lineNo, "row outside a glyph");
        if (text.size() != 8 || text.find_first_not_of("#.") != std::string::npos)
            fail(path, lineNo, "a row is eight of '#' and '.'");
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            if (text[x] == '#') bits |= 0x80 >> x;
        glyphs[code].push_back(bits);
        ++rows;
    }
    if (code >= 0 && rows != 8) fail(path, lineNo, "a glyph needs eight rows");
    return glyphs;
}

// ---- Hershey glyphs -----------------------------------------------------------------------
// One glyph a line: 5 columns glyph number, 3 columns pair count, then the pairs, each
// character minus 'R': the left and right bounds first, then vertices; " R" lifts the pen.
// The file lists the printable ASCII characters from the space on, in order.
struct Glyph {
    int advance = 0;                          // right bound minus left bound
    int inkRight = -1;                        // rightmost vertex, from the left bound (-1: no ink)
    std::vector<std::pair<int, int>> points;  // x from the left bound, y from the baseline
};

constexpr int kPenUp = INT8_MIN;
constexpr int kBaseline = 9;  // Hershey y of the baseline (y grows downwards)

std::vector<Glyph> readHershey(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, 0, "cannot open");
    std::vector<Glyph> glyphs;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        if (text.size() < 10) fail(path, lineNo, "short glyph line");
        int pairs = std::stoi(text.substr(5, 3));
        std::string data = text.substr(8);
        if (static_cast<int>(data.size()) != 2 * pairs) fail(path, lineNo, "pair count");
        Glyph g;
        int left = data[0] - 'R', right = data[1] - 'R';
        int inkLeft = INT_MAX, inkRight = INT_MIN;
        for (int k = 1; k < pairs; ++k) {
            char a = data[2 * k], b = data[2 * k + 1];
            if (a == ' ' && b == 'R') {
                g.points.push_back({kPenUp, 0});
                continue;
            }
            int x = a - 'R', y = b - 'R';
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
            g.points.push_back({x, y});
        }
        if (inkLeft < left) fail(path, lineNo, "ink left of the glyph's bound");
        // A glyph whose right bound does not hold its ink (triplex 'J' has both bounds at -8,
        // the backslash and '_' end on theirs) gets the same bearing on the right as on the left,
        // and at least one unit, so that its ink never reaches the next glyph's first column.
        // A mended fault (quirk triplex-j).
        if (inkRight != INT_MIN && inkRight >= right)
            right = std::max(inkRight + (inkLeft - left), inkRight + 1);
        if (right <= left) right = left + 1;
        g.advance = right - left;
        g.inkRight = inkRight == INT_MIN ? -1 : inkRight - left;
        for (auto& p : g.points)
            if (p.first != kPenUp) p = {p.first - left, p.second - kBaseline};
        glyphs.push_back(std::move(g));
    }
    // The files carry one more glyph after '~' (a degree ring), which no code here names.
    if (glyphs.size() < 95) fail(path, lineNo, "expected the 95 printable ASCII glyphs");
    glyphs.resize(95);
    return glyphs;
}

void writeStroked(std::ostream& out, const std::string& name, const std::vector<Glyph>& glyphs) {
    out << "const StrokePoint k" << name << "Points[] = {\n";
    size_t first = 0;
    std::ostringstream table;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        out << "    // '" << static_cast<char>(32 + i) << "'\n   ";
        for (auto [x, y] : g.points) out << " {" << x << ", " << y << "},";
        out << "\n";
        table << "    {" << g.advance << ", " << g.inkRight << ", " << first << ", "
              << g.points.size() << "},\n";
        first += g.points.size();
    }
    out << "};\n";
    out << "const StrokeEntry k" << name << "Glyphs[95] = {\n" << table.str() << "};\n";
    // The height of the tallest letter or digit above the baseline (simplex dots its i and j
    // one unit above the capitals).
    int top = 0;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (std::isalnum(static_cast<int>(32 + i)))
            for (auto [x, y] : glyphs[i].points)
                if (x != kPenUp) top = std::min(top, y);
    out << "const int k" << name << "Height = " << -top << ";\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: zb_fontgen BITMAP.txt TRIPLEX.jhf SMALL.jhf OUT.cpp\n";
        return 1;
    }
    auto bitmap = readBitmap(argv[1]);
    auto triplex = readHershey(argv[2]);
    auto small = readHershey(argv[3]);

    std::ostringstream out;
    out << "// Generated at build time by zb_fontgen from " << argv[1] << ", " << argv[2] << " and "
        << argv[3] << ". Do not edit.\n"
        << "#include \"platform/fonts/font_tables.h\"\n\nnamespace fonts::tables {\n\n";
    out << "const uint8_t kBitmap[256][8] = {\n";
    for (int c = 0; c < 256; ++c) {
        out << "    {";
        for (int r = 0; r < 8; ++r)
            out << (r ? ", " : "") << static_cast<int>(bitmap[c].empty() ? 0 : bitmap[c][r]);
        out << "},\n";
    }
    out << "};\n\n";
    writeStroked(out, "Triplex", triplex);
    writeStroked(out, "Small", small);
    out << "}  // namespace fonts::tables\n";

    std::ofstream file(argv[4]);
    file << out.str();
    if (!file.flush()) {
        std::cerr << argv[4] << ": cannot write\n";
        return 1;
    }
    return 0;
}
