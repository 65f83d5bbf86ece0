// The icon library: pages of every icon picture of the display, from which the user copies one
// into the editor, and in which Del removes an icon's picture file.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/database_lock.h"
#include "common/picture.h"
#include "editor/editor.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"

namespace editor {
namespace {

// Our choice (quirk library-255).
constexpr int kMaxIcons = 255;
constexpr int kPerPage = 70;

int count() {
    return static_cast<int>(S.library.names.size());
}

std::string iconFile(int index) {
    return S.library.names[static_cast<size_t>(index - 1)] + S.display->letter + ".ICN";
}

int columnPitch() {
    return 3 * S.sx + 2 * S.ux;
}

int rowPitch() {
    return 2 * S.uy + 5 * S.sy + (S.display->colourDisplay ? 2 : 0);
}

int rowTop(int r) {
    return (S.display->colourDisplay ? 3 : 4) * S.sy + r * rowPitch();
}

void fillPage(int left, int top, int right, int bottom) {
    if (S.display->colourDisplay)
        fillSolid(left, top, right, bottom, S.display->panelColour);
    else
        fillBackground(left, top, right, bottom);
}

void buildList() {
    S.library.names.clear();
    const std::string edited = dos::upperCase(S.fileName.substr(0, 3));
    for (const std::string& found : zb::scanIconLibrary(S.display->letter)) {
        const std::string name = dos::upperCase(found.substr(0, 3));
        if (name == edited) continue;
        if (count() == kMaxIcons) break;  // the list holds 255 names; the rest are not shown
        S.library.names.push_back(name);
    }
}

bool morePagesFollow() {
    return std::min(count(), S.library.page * kPerPage + kPerPage) < count();
}

// Two footer lines, each drawn in colour 0 and again one pixel right and up in the highest
// colour.
void footer(const char* first, const char* second, const char* secondShadow) {
    const int x = S.ux, y = S.maxY - 2 * S.uy;
    graph::setColor(0);
    graph::outTextXY(x, y, first);
    graph::outTextXY(x, y + S.itemHeight, secondShadow);
    graph::setColor(S.maxColour);
    graph::outTextXY(x + 1, y - 1, first);
    graph::outTextXY(x + 1, y + S.itemHeight - 1, second);
}

void drawFooter() {
    if (morePagesFollow())
        footer("MORE", "ICONS", "ICONS...");
    else
        footer("LAST", "PAGE", "PAGE");
}

void drawSlot(int slot, const std::string& name) {
    const int c = slot / 8 + 1, r = slot % 8;
    const int x = S.maxX - c * columnPitch();
    const std::string label = name + S.display->letter;
    if (S.display->colourDisplay) {
        graph::putImage(x, rowTop(r), S.library.buffer.data(), S.library.byteCount,
                        graph::kCopyPut);
        graph::setColor(0);
        graph::outTextXY(x + 5 * S.sx, r * rowPitch() + 3 * S.uy + S.sy - S.display->textDrop,
                         label);
        return;
    }
    // One pixel right where the page's checkerboard would be out of phase with the icon's.
    const int p = graph::getPixel(x - 1, rowTop(r));
    graph::putImage(x + p, rowTop(r), S.library.buffer.data(), S.library.byteCount,
                    graph::kCopyPut);
    const int y = r * rowPitch() + 3 * S.uy + 2 * S.sy;
    graph::setColor(S.maxColour);
    graph::outTextXY(x + 5 * S.sx, y, label);
    graph::setColor(0);
    graph::outTextXY(x + 5 * S.sx + 1, y - 1, label);
}

void drawLibraryPage() {
    fillPage(1, 1, S.maxX, S.maxY);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
    const int first = S.library.page * kPerPage + 1, last = std::min(count(), first + kPerPage - 1);
    int slot = 0;
    for (int index = first; index <= last; ++index) {
        size_t got = 0;
        // An icon whose file cannot be read takes no slot.
        if (!zb::readImageFile(iconFile(index), S.library.byteCount, S.library.buffer, got))
            continue;
        drawSlot(slot++, S.library.names[static_cast<size_t>(index - 1)]);
    }
    drawFooter();
    S.pointerShown = false;
    drawPointer();
}

// The column from the right (k), the row (q) and the list index under the pointer; false when
// the place holds no icon of the list (quirk library-choice-formula).
bool chosenIndex(int& k, int& q, int& index) {
    k = (S.maxX - S.pointerX) / (columnPitch() + 1);
    q = (S.pointerY + S.uy + 3 * S.sy) / (2 * S.uy + 5 * S.sy);
    index = std::max(k * 8 + q + S.library.page * kPerPage, 1);
    return index <= count() && !(k == 8 && q > 6) && k >= 0;
}

// The user confirms with Y; any other key keeps the file. The footer asks meanwhile.
// A mended fault (quirk library-delete-asks).
bool confirmDelete() {
    const int x = S.ux - 1, y = S.maxY - 2 * S.uy;
    std::vector<uint8_t> under;
    const int top = y - 9, bottom = y + S.itemHeight + 1;
    graph::getImage(x, top, x + 10 * 8, bottom, under);
    fillPage(x, top, x + 10 * 8, bottom);
    footer("DELETE?", "Y/N", "Y/N");
    const char key = bios::readKey();
    if (key == 0) bios::readKey();
    graph::putImage(x, top, under, graph::kCopyPut);
    return key == 'y' || key == 'Y';
}

// The library lists hidden, system and read-only pictures; a confirmed Del removes them all
// alike. A removal that fails leaves the picture shown.
bool removeIconFile(const std::string& file, uint8_t attr) {
    const zb::DatabaseLock lock(".");
    if (!lock.held()) return false;
    if ((attr & (dos::kReadOnly | dos::kHidden | dos::kSystem)) != 0 &&
        dos::setAttr(file, dos::kArchive) != dos::kOk)
        return false;
    return dos::erase(file) == dos::kOk;
}

void deleteIcon() {
    int k = 0, q = 0, index = 0;
    if (!chosenIndex(k, q, index)) return;
    const std::string file = iconFile(index);
    uint8_t attr = 0;
    if (dos::getAttr(file, attr) != dos::kOk || (attr & dos::kDirectory)) return;
    erasePointer();
    if (confirmDelete()) {
        if (removeIconFile(file, attr)) {
            const int left = S.maxX - (k + 1) * columnPitch();
            const int y = rowTop(q - 1);
            fillPage(left, y, left + 2 * S.ux + 3, y + 2 * S.uy + 3);
        } else {
            refuse();
        }
    }
    drawPointer();
}

}  // namespace

void openLibrary() {
    closeMenus();
    erasePointer();
    S.library.byteCount = zb::pictureBytes(zb::PictureKind::kIcon, S.displayInfo);
    buildList();
    S.browsing = true;
    S.library.page = 0;
    drawLibraryPage();
    // The click that chose Copy Icon is still held: a choice is a new press
    // (quirk library-new-press).
    bool released = false;
    for (;;) {
        pollInput();
        // Our choice (quirk f10-from-library).
        if (S.quitRequested) break;  // F10 leaves from the library too, copying nothing
        if (S.deleteRequest) deleteIcon();
        if (S.buttons != 1) {
            released = true;
            continue;
        }
        if (!released) continue;
        released = false;
        if (S.pointerX < 3 * S.ux && S.pointerY > S.maxY - 4 * S.uy && morePagesFollow()) {
            ++S.library.page;
            drawLibraryPage();
            continue;
        }
        break;
    }
    int k = 0, q = 0, index = 0;
    if (!S.quitRequested && chosenIndex(k, q, index)) {
        size_t got = 0;
        // A file gone since the listing copies nothing; the buffer keeps its picture.
        if (zb::readImageFile(iconFile(index), S.library.byteCount, S.pictureBuffer, got)) {
            S.bufferBytes = std::max(S.bufferBytes, got);
            S.pictureLoaded = true;
        }
    }
    erasePointer();
    fillSolid(0, 0, S.maxX, 2 * S.uy, 0);
    S.redrawRequested = true;
}

}  // namespace editor
