// The control panel at the right: mode, brush, the two colours, the pointer's picture
// position and the text sample; and the edited file's name at the lower left.
#include <algorithm>
#include <string>

#include "editor/editor.h"
#include "platform/graphics/graph.h"

namespace editor {
namespace {

// Panel text: the 8x8 font at size 1, left-justified and centred vertically on y.
void panelText(int x, int y, const std::string& text, int colour) {
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kCenterText);
    graph::setColor(colour);
    graph::outTextXY(S.panelX + x, S.panelY + y, text);
}

void panelBar(int left, int top, int right, int bottom, int colour) {
    fillSolid(S.panelX + left, S.panelY + top, S.panelX + right, S.panelY + bottom, colour);
}

// The labels in two parts carry one more blank on Hercules, before their ninth character.
std::string twoPartLabel(const std::string& label) {
    if (!S.display->spacedLabels) return label;
    return label.substr(0, 8) + ' ' + label.substr(8);
}

// The mode value and the numbers stand out in the highest colour on a colour display.
int valueColour() {
    return S.display->colourDisplay ? S.maxColour : 0;
}

void colourBox(int x, int colour) {
    const int lh = S.lineHeight, r = 2 * S.uy + 4 * S.sy;
    const int left = S.panelX + x, top = S.panelY + r;
    graph::setWriteMode(graph::kCopyPut);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::setColor(0);
    graph::rectangle(left - 1, top - 1, left + S.ux + 1, top + lh + 1);
    fillSolid(left, top, left + S.ux, top + lh, colour);
}

}  // namespace

void drawPanel() {
    const int lh = S.lineHeight, sx = S.sx, sy = S.sy;
    panelBar(-3, 2, S.panelW - 3, S.panelH + 2, S.display->shadowColour);
    panelBar(0, 0, S.panelW, S.panelH, S.display->panelColour);
    graph::setWriteMode(graph::kCopyPut);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::setColor(0);
    graph::rectangle(S.panelX, S.panelY, S.panelX + S.panelW, S.panelY + S.panelH);
    for (int y : {2 * lh, 5 * lh, 8 * lh})
        graph::line(S.panelX, S.panelY + y, S.panelX + S.panelW, S.panelY + y);
    panelText(4 * sx, lh, twoPartLabel("Mode-       Brush-"), 0);
    panelText(4 * sx, 3 * lh, "Brush Colors", 0);
    panelText(4 * sx, 4 * lh + sy + 1, twoPartLabel("Left-      Right-"), 0);
    panelText(4 * sx, 6 * lh, "Cursor Position", 0);
    panelText(4 * sx, 7 * lh + 2, twoPartLabel(" Horiz-      Vert-"), 0);
    panelText(4 * sx, 9 * lh, "Text Style/Size", 0);
    drawModeValue();
    drawBrushIndicator();
    drawColourBoxes();
    drawSample();
    drawPositionNumbers(true, true);
}

void drawModeValue() {
    const int ux = S.ux, sx = S.sx, sy = S.sy, lh = S.lineHeight;
    panelBar(ux + 7 * sx, sy, 3 * ux + 4 * sx, 2 * lh - sy, S.display->panelColour);
    panelText(ux + 8 * sx, lh, S.textMode ? "TEXT" : "DRAW", valueColour());
}

void drawBrushIndicator() {
    const int ux = S.ux, sx = S.sx, sy = S.sy, lh = S.lineHeight;
    if (S.display->colourDisplay)
        panelBar(5 * ux + 4 * sx, sy - 1, 6 * ux + 6 * sx, 2 * lh - sy + 1, S.display->panelColour);
    else
        panelBar(5 * ux + 3 * sx, sy, 6 * ux + 6 * sx, 2 * lh - sy, S.display->panelColour);
    const int xb = 6 * ux - 4 * sx, yb = lh, half = S.brushSize / 2;
    panelBar(xb - 1, yb - half - 1, xb + S.brushSize + 1, yb + half + 1,
             S.leftColour == 0 ? S.maxColour : 0);
    panelBar(xb, yb - half, xb + S.brushSize, yb + half, S.leftColour);
}

void drawColourBoxes() {
    colourBox(S.ux + 8 * S.sx, S.leftColour);
    colourBox(5 * S.ux + S.sx, S.rightColour);
}

void drawPositionNumbers(bool horiz, bool vert) {
    const int ux = S.ux, sx = S.sx, sy = S.sy, lh = S.lineHeight;
    const int h = std::max((S.pointerX + 1 - S.gridX) / 3 + 1, 1);
    const int v = std::max((S.pointerY - 1 - S.gridY) / 3 + 1, 1);
    if (horiz) {
        panelBar(ux + 14 * sx, 6 * lh + 2 * sy + 1, 2 * ux + 12 * sx, 7 * lh + 2 * sy + 2,
                 S.display->panelColour);
        panelText(ux + 14 * sx, 7 * lh + 2, std::to_string(h), valueColour());
    }
    if (vert) {
        panelBar(4 * ux + 14 * sx, 6 * lh + 2 * sy + 1, 5 * ux + 12 * sx, 7 * lh + 2 * sy + 2,
                 S.display->panelColour);
        panelText(4 * ux + 14 * sx, 7 * lh + 2, std::to_string(v), valueColour());
    }
}

void drawFileName() {
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kCenterText);
    const int y = S.maxY - 3 * S.sy;
    graph::setColor(0);
    graph::outTextXY(S.ux, y, S.fileName);
    graph::setColor(S.maxColour);
    graph::outTextXY(S.ux + 1, y - 1, S.fileName);
}

}  // namespace editor
