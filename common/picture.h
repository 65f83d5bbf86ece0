// Picture files: one image block per file, stored in the pixel geometry and colour depth of
// the display it was drawn on. Kinds: an icon's picture {NNN}{D}.ICN, the standard pictures
// ZB_{D}.APP and ZB_{D}.SUB, the pointer ZB_{D}.CUR and the logo ZB_{D}.LGO.
//
// Image block: W-1 and H-1 as little-endian 16-bit words, then H rows of P plane rows of
// (W+7) div 8 bytes, then two trailing bytes; H x P x B + 6 bytes in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/display.h"
#include "platform/dos/dos.h"

namespace zb {

enum class PictureKind { kIcon, kApplication, kSubMenu, kPointer, kLogoWide, kLogoTall };
enum class LogoShape { kWide, kTall };

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The largest block (the V logo): the editor's picture buffer.
// A mended fault (quirk picture-read-bounds).
constexpr size_t kPictureBufferBytes = 4270;

// Bytes of an image block of `width` x `height` pixels with `planes` planes.
constexpr size_t imageBlockBytes(int width, int height, int planes) {
    return static_cast<size_t>(height) * planes * ((width + 7) / 8) + 6;
}
// The size of a kind on a display; the icon size follows from the screen
// (W-1 = 2 x (maxX div 22) + 3, H-1 = 2 x (maxY div 22) + 2).
PictureSize pictureSize(PictureKind kind, const DisplayInfo& display);
size_t pictureBytes(PictureKind kind, const DisplayInfo& display);

// File names: iconFileName("b0a", 'E') = "B0AE.ICN"; standardFileName(kPointer, 'V') =
// "ZB_V.CUR" (both logo kinds give ZB_{D}.LGO; kIcon, which has no fixed name, gives "").
std::string iconFileName(const std::string& name, char display);
std::string standardFileName(PictureKind kind, char display);

// The width and height a block's header gives (0 x 0 for a block shorter than 4 bytes).
PictureSize blockSize(std::span<const uint8_t> block);

// Writes `block` as the whole content of `path`, creating or replacing it; the old content
// stays until the new one is complete. Returns the DOS error (the caller keeps its picture).
dos::Error writeImageBlock(const std::string& path, std::span<const uint8_t> block);

// Opens `path` and reads at most `byteCount` bytes (and never more than the buffer holds) into
// `buffer`; a shorter file is read as far as it goes, the rest of the buffer keeps its content.
// False when the file cannot be opened or read (the buffer is then untouched).
bool readImageFile(const std::string& path, size_t byteCount, std::span<uint8_t> buffer,
                   size_t& bytesRead);

// The logo shape from the file's first byte (the low byte of W-1): tall for 122 on G, 104 on H,
// 98 on E and V, wide for anything else and for a file that cannot be opened.
LogoShape detectLogoShape(const std::string& path, const DisplayInfo& display);
inline PictureKind logoKind(LogoShape shape) {
    return shape == LogoShape::kTall ? PictureKind::kLogoTall : PictureKind::kLogoWide;
}

// The icon library of a display: every entry of the current directory matching ???{D}.ICN
// (names of exactly four characters with the display letter fourth), any attribute, in
// directory order. Gives the DOS file names.
std::vector<std::string> scanIconLibrary(char display);

}  // namespace zb
