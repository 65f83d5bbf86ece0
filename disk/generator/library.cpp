// The icon library's pictures: a terminal, a document, a floppy disk, a clock, a calendar and
// a globe. Each fills the whole picture (the user may switch the labels off, and edits the
// picture anyway); light parts stay light where the shell's dark label lines fall.
#include <cmath>

#include "disk/generator/canvas.h"
#include "disk/generator/pictures.h"
#include "platform/graphics/graph.h"

namespace disk {
namespace {

// Colours of the library on 16 colours and their stand-ins on the two-colour screens.
struct Inks {
    int light, dark, accent, second;
};
Inks InksOf(const DiskDisplay& d) {
    if (d.dither) return {1, 0, 0, 0};
    return {15, 0, 12, 9};  // white, black, light red, light blue
}

void Line(int x1, int y1, int x2, int y2, int colour) {
    graph::setColor(colour);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::line(x1, y1, x2, y2);
}

// An ellipse outline through its points at every degree (the library has no circle call).
void Ellipse(int cx, int cy, int rx, int ry, int colour) {
    for (int a = 0; a < 360; ++a) {
        const double t = a * 3.14159265358979 / 180.0;
        graph::putPixel(cx + static_cast<int>(std::lround(rx * std::cos(t))),
                        cy + static_cast<int>(std::lround(ry * std::sin(t))), colour);
    }
}

void FilledEllipse(int cx, int cy, int rx, int ry, int colour) {
    for (int y = -ry; y <= ry; ++y) {
        const double f = 1.0 - static_cast<double>(y * y) / (ry * ry);
        const int half = static_cast<int>(std::lround(rx * std::sqrt(f > 0 ? f : 0)));
        Box(cx - half, cy + y, cx + half, cy + y, colour);
    }
}

void Terminal(const DiskDisplay& d, int w, int h) {
    const Inks k = InksOf(d);
    Background(d, 0, 0, w - 1, h - 1);
    Box(1, 0, w - 3, h - 4, k.dark);
    Box(4, 2, w - 6, h - 6, k.light);
    Frame(4, 2, w - 6, h - 6, k.dark);
    Box(w / 2 - 8, h - 3, w / 2 + 8, h - 1, k.dark);  // the stand
    // A prompt at the top left of the screen: ">_".
    const int y = 4;
    Line(7, y, 9, y + 2, k.dark);
    Line(9, y + 2, 7, y + 4, k.dark);
    Box(11, y + 4, 15, y + 4, k.dark);
}

void Document(const DiskDisplay& d, int w, int h) {
    const Inks k = InksOf(d);
    Background(d, 0, 0, w - 1, h - 1);
    const int left = w / 6, right = w - 1 - w / 6, fold = h / 4;
    Box(left, 0, right, h - 1, k.light);
    Frame(left, 0, right, h - 1, k.dark);
    // The folded corner at the top right.
    for (int i = 0; i < fold; ++i) Box(right - fold + i + 1, i, right, i, d.dither ? 0 : 8);
    Line(right - fold, 0, right - fold, fold, k.dark);
    Line(right - fold, fold, right, fold, k.dark);
    for (int y = fold + 3; y < h - 2; y += 3) Line(left + 4, y, right - 4, y, k.second);
}

void Floppy(const DiskDisplay& d, int w, int h) {
    const Inks k = InksOf(d);
    Background(d, 0, 0, w - 1, h - 1);
    const int left = w / 2 - h * 5 / 8 - 4, right = w / 2 + h * 5 / 8 + 4;
    Box(left, 0, right, h - 1, k.dark);
    Box(left + (right - left) / 4, 0, right - (right - left) / 4, h / 4, d.dither ? 1 : 7);
    Box(left + 4, h / 2 - 1, right - 4, h - 3, k.light);  // the label
    Line(left + 7, h / 2 + 2, right - 7, h / 2 + 2, k.accent == 0 ? 0 : k.accent);
}

void Clock(const DiskDisplay& d, int w, int h) {
    const Inks k = InksOf(d);
    Background(d, 0, 0, w - 1, h - 1);
    const int cx = w / 2, cy = h / 2, ry = h / 2 - 1, rx = ry * w / (2 * h) + ry / 2;
    FilledEllipse(cx, cy, rx, ry, k.light);
    Ellipse(cx, cy, rx, ry, k.dark);
    Ellipse(cx, cy, rx - 1, ry, k.dark);
    for (int hour = 0; hour < 12; ++hour) {
        const double t = hour * 3.14159265358979 / 6.0;
        graph::putPixel(cx + static_cast<int>(std::lround((rx - 4) * std::sin(t))),
                        cy - static_cast<int>(std::lround((ry - 3) * std::cos(t))), k.dark);
    }
    Line(cx, cy, cx, cy - ry * 2 / 3, k.dark);                    // minutes at twelve
    Line(cx, cy, cx + rx / 2, cy, k.accent == 0 ? 0 : k.accent);  // hours at three
}

void Calendar(const DiskDisplay& d, int w, int h) {
    const Inks k = InksOf(d);
    Background(d, 0, 0, w - 1, h - 1);
    const int left = 4, right = w - 6, top = 1, bottom = h - 2, head = top + (h + 4) / 6;
    Box(left, top, right, bottom, k.light);
    Box(left, top, right, head, d.dither ? 0 : k.accent);
    Frame(left, top, right, bottom, k.dark);
    for (int col = 1; col < 7; ++col) {
        const int x = left + (right - left) * col / 7;
        Line(x, head, x, bottom, k.second);
    }
    for (int row = 1; row < 5; ++row) {
        const int y = head + (bottom - head) * row / 5;
        Line(left, y, right, y, k.second);
    }
}

void Globe(const DiskDisplay& d, int w, int h) {
    const Inks k = InksOf(d);
    Background(d, 0, 0, w - 1, h - 1);
    const int cx = w / 2, cy = h / 2, ry = h / 2 - 1, rx = ry * w / (2 * h) + ry / 2;
    FilledEllipse(cx, cy, rx, ry, d.dither ? 1 : 11);  // light cyan
    for (int m : {rx, rx * 2 / 3, rx / 3}) Ellipse(cx, cy, m, ry, k.second == 0 ? 0 : 1);
    Line(cx, cy - ry, cx, cy + ry, k.second == 0 ? 0 : 1);
    Line(cx - rx, cy, cx + rx, cy, k.second == 0 ? 0 : 1);
    Line(cx - rx * 9 / 10, cy - ry / 2, cx + rx * 9 / 10, cy - ry / 2, k.second == 0 ? 0 : 1);
    Line(cx - rx * 9 / 10, cy + ry / 2, cx + rx * 9 / 10, cy + ry / 2, k.second == 0 ? 0 : 1);
    Ellipse(cx, cy, rx, ry, k.dark);
}

}  // namespace

const LibraryIcon kLibraryIcons[6] = {
    // Our choice (quirk icon-library).
    {"TRM", Terminal}, {"DOC", Document}, {"DSK", Floppy},
    {"CLK", Clock},    {"CAL", Calendar}, {"NET", Globe},
};

}  // namespace disk
