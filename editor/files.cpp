// The picture buffer and the edited file: reading it (a logo with its shape), drawing the
// buffer, capturing the picture, and the File menu's Load, Abandon and Save.
#include <algorithm>
#include <string>
#include <vector>

#include "common/database_lock.h"
#include "common/picture.h"
#include "editor/editor.h"
#include "platform/graphics/graph.h"
#include "platform/speaker/speaker.h"

namespace editor {
namespace {

// The end of the menu bar tells whether the last save failed.
// Our choice (quirk editor-refusal-and-not-saved).
constexpr const char* kNotSaved = "Not saved";

void saveNote(bool failed) {
    const int width = graph::textWidth(kNotSaved) + 2;
    const int right = S.maxX - S.ux;
    fillSolid(right - width, 0, right, S.menuBarBottom, 1);
    if (!failed) return;
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kRightText, graph::kCenterText);
    graph::setColor(S.display->colourDisplay ? S.display->highlightColour : 0);
    graph::outTextXY(right, S.display->titleYSy * S.sy + S.display->titleYAdd, kNotSaved);
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
}

}  // namespace

void refuse() {
    // Our choice (quirk editor-refusal-and-not-saved).
    speaker::sound(220);
    speaker::delay(150);
    speaker::noSound();
}

void readPicture() {
    size_t byteCount = S.pictureByteCount;
    if (S.editMode == EditMode::Logo) {
        S.logoShape = zb::LogoShape::kWide;
        S.logoShape = zb::detectLogoShape(S.fileName, S.displayInfo);
        byteCount = zb::pictureBytes(zb::logoKind(S.logoShape), S.displayInfo);
    }
    size_t got = 0;
    // As the system had it (quirk short-picture-files).
    S.pictureLoaded = zb::readImageFile(S.fileName, byteCount, S.pictureBuffer, got);
    if (S.pictureLoaded) S.bufferBytes = std::max(S.bufferBytes, got);
}

void drawPictureBuffer() {
    graph::putImage(S.pictureX, S.pictureY, S.pictureBuffer.data(), S.bufferBytes, graph::kCopyPut);
    // A wider block in the buffer drew beyond a tall logo.
    if (S.editMode == EditMode::Logo && S.logoShape == zb::LogoShape::kTall)
        fillBackground(S.pictureX + S.pictureW, S.pictureY, S.pictureX + S.pictureW - 1 + 4 * S.ux,
                       S.pictureY + S.pictureH - 1);
}

std::vector<uint8_t> capturePicture() {
    return captureIntoBuffer(S.pictureX, S.pictureY);
}

std::vector<uint8_t> captureIntoBuffer(int left, int top) {
    std::vector<uint8_t> block;
    graph::getImage(left, top, left + S.pictureW - 1, top + S.pictureH - 1, block);
    const size_t bytes = std::min(block.size(), S.pictureBuffer.size());
    std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(bytes),
              S.pictureBuffer.begin());
    S.bufferBytes = std::max(S.bufferBytes, bytes);
    S.pictureLoaded = true;
    return block;
}

void savePicture() {
    const std::vector<uint8_t> block = capturePicture();
    // Another program at work on the installation's files makes the save wait, then fail.
    const zb::DatabaseLock lock(".");
    const dos::Error error = lock.held() ? zb::writeImageBlock(S.fileName, block) : lock.error();
    // A failed save leaves the old file and the picture on the screen as they were, so the
    // user can try again (quirk editor-save-atomic).
    saveNote(error != dos::kOk);
    if (error != dos::kOk) refuse();
}

void reloadPicture() {
    readPicture();
    closeMenus();
    if (S.pictureLoaded) drawPictureBuffer();
    refreshWholeGrid();
    reopenMenu();
}

}  // namespace editor
