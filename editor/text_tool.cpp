// The text tool: a line typed straight into the picture in one of three fonts, in the left
// colour, optionally over a shadow in the right colour; only the line being typed can be
// taken back, from the picture as it was when the line was opened.
#include <string>

#include "editor/editor.h"
#include "platform/graphics/graph.h"

namespace editor {
namespace {

constexpr const char* kSample = "AaBbCc";

void setTextFont() {
    graph::setTextStyle(S.textStyle, graph::kHorizDir, S.textSize);
}

void setPanelFont() {
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kCenterText);
}

// The picture pixel under the pointer's corner, two rows lower: the lower-left corner of the
// next character.
void textPlace(int& i, int& j) {
    i = (S.pointerX - S.gridX) / 3;
    j = (S.pointerY - S.gridY) / 3 + 2;
}

// Draws one character at the pointer's place, clipped to the picture, and moves the pointer
// one character width on in the grid; gives the character's width.
int placeCharacter(const std::string& glyph) {
    int i = 0, j = 0;
    textPlace(i, j);
    setTextFont();
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
    const int width = graph::textWidth(glyph);
    graph::setViewPort(S.pictureX, S.pictureY, S.pictureX + S.pictureW - 1,
                       S.pictureY + S.pictureH - 1, true);
    graph::setColor(S.shadowOn ? S.rightColour : S.leftColour);
    graph::outTextXY(i, j, glyph);
    if (S.shadowOn) {
        graph::setColor(S.leftColour);
        graph::outTextXY(i + 1, j - 1, glyph);
    }
    graph::setViewPort(0, 0, S.maxX, S.maxY, true);
    S.pointerX += 3 * width;
    return width;
}

void showShadowEntry() {
    S.menuEntries[2][2] = S.shadowOn ? "Shadow Off" : "Shadow On";
}

}  // namespace

void drawSample() {
    fillSolid(S.panelX + S.sx, S.sampleY + S.sy - S.uy, S.panelX + S.panelW - 3,
              S.panelY + S.panelH - S.sy, S.display->panelColour);
    setTextFont();
    graph::setTextJustify(graph::kCenterText, graph::kCenterText);
    const bool colour = S.display->colourDisplay;
    const int x = S.panelX + S.panelW / 2;
    // On two colours the shadow shows as a bolder black sample.
    graph::setColor(!colour ? 0 : S.shadowOn ? S.rightColour : S.leftColour);
    graph::outTextXY(x, S.sampleY, kSample);
    if (S.shadowOn) {
        graph::setColor(colour ? S.leftColour : 0);
        graph::outTextXY(x + 1, S.sampleY - 1, kSample);
    }
    setPanelFont();
}

void setTextMode() {
    S.textMode = true;
    drawModeValue();
}

void nextTextStyle() {
    S.textStyle = (S.textStyle + 1) % 3;
    S.textSize = S.textStyle == 0 ? 1 : 4;
    drawSample();
}

void toggleShadow() {
    S.shadowOn = !S.shadowOn;
    showShadowEntry();
    reopenMenu();
    drawSample();
}

void textSmaller() {
    if (S.textSize > 4 || (S.textStyle != 2 && S.textSize > 1)) {
        --S.textSize;
        drawSample();
    }
}

void textLarger() {
    if (S.textSize < S.display->maxTextSize[S.textStyle]) ++S.textSize;
    drawSample();
}

void toggleTextEntry() {
    if (S.textActive) {
        S.textActive = false;
        return;
    }
    S.textActive = true;
    S.textChars.clear();
    S.textStartX = S.pointerX;
    S.textStartY = S.pointerY;
    capturePicture();  // the snapshot that Backspace goes back to
}

void typeCharacter(uint8_t code) {
    // One line holds 20 characters; a 21st is refused.
    if (static_cast<int>(S.textChars.size()) >= kMaxTextChars) {
        refuse();
        return;
    }
    erasePointer();
    const std::string glyph(1, static_cast<char>(code));
    S.textChars += glyph;
    int i = 0, j = 0;
    textPlace(i, j);
    const int width = placeCharacter(glyph);
    // The character's columns over the whole picture: the stroked fonts' descenders and the
    // marks above their capitals reach beyond the text's box. The shadow stands one further
    // (quirk text-repaint-height).
    refreshGrid(i, 0, i + width + 1, S.pictureH - 1);
    setPanelFont();
    drawPointer();
}

void eraseCharacter() {
    if (S.textChars.empty()) return;
    erasePointer();
    const std::string removed(1, S.textChars.back());
    S.textChars.pop_back();
    S.pointerX = S.textStartX;
    S.pointerY = S.textStartY;
    drawPictureBuffer();
    for (char c : S.textChars) placeCharacter(std::string(1, c));
    int i = 0, j = 0;
    textPlace(i, j);
    setTextFont();
    refreshGrid(i, 0, i + graph::textWidth(removed) + 3 * S.sx, S.pictureH - 1);
    setPanelFont();
    drawPointer();
}

}  // namespace editor
