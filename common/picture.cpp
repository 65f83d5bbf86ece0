#include "common/picture.h"

#include "platform/dos/dos.h"

namespace zb {

namespace {

// Per display: the two logo shapes and the first byte that marks a tall logo (the low byte
// of its W-1).
struct LogoSizes {
    char letter;
    PictureSize wide;
    PictureSize tall;
    uint8_t tallMark;
};
constexpr LogoSizes kLogoSizes[] = {
    {'G', {189, 27}, {123, 41}, 122},
    {'H', {214, 28}, {105, 54}, 104},
    {'E', {207, 29}, {99, 58}, 98},
    {'V', {207, 41}, {99, 82}, 98},
};
constexpr PictureSize kPointerSize = {11, 11};

const LogoSizes& logoSizes(const DisplayInfo& display) {
    for (const LogoSizes& sizes : kLogoSizes) {
        if (sizes.letter == display.letter) return sizes;
    }
    return kLogoSizes[0];
}

}  // namespace

PictureSize pictureSize(PictureKind kind, const DisplayInfo& display) {
    switch (kind) {
        case PictureKind::kPointer:
            return kPointerSize;
        case PictureKind::kLogoWide:
            return logoSizes(display).wide;
        case PictureKind::kLogoTall:
            return logoSizes(display).tall;
        default:
            return {2 * (display.maxX / 22) + 4, 2 * (display.maxY / 22) + 3};
    }
}

size_t pictureBytes(PictureKind kind, const DisplayInfo& display) {
    PictureSize size = pictureSize(kind, display);
    return imageBlockBytes(size.width, size.height, display.planes);
}

std::string iconFileName(const std::string& name, char display) {
    return dos::upperCase(name) + display + ".ICN";
}

std::string standardFileName(PictureKind kind, char display) {
    const char* extension = "";
    switch (kind) {
        case PictureKind::kIcon:
            return "";  // an icon's file carries its own name
        case PictureKind::kApplication:
            extension = ".APP";
            break;
        case PictureKind::kSubMenu:
            extension = ".SUB";
            break;
        case PictureKind::kPointer:
            extension = ".CUR";
            break;
        case PictureKind::kLogoWide:
        case PictureKind::kLogoTall:
            extension = ".LGO";
            break;
    }
    return std::string("ZB_") + display + extension;
}

PictureSize blockSize(std::span<const uint8_t> block) {
    if (block.size() < 4) return {};
    return {(block[0] | block[1] << 8) + 1, (block[2] | block[3] << 8) + 1};
}

dos::Error writeImageBlock(const std::string& path, std::span<const uint8_t> block) {
    // Written beside the picture under a temporary name, then put in place in one step, so a
    // failed write leaves the old picture file as it was.
    const size_t nameAt = path.find_last_of("\\/:") + 1;  // 0 when the path is a bare name
    // A mended fault (quirk rewrite-keeps-old).
    const std::string temp = path.substr(0, path.find('.', nameAt)) + ".TMP";
    dos::BlockFile file;
    dos::Error error = file.createNew(temp);
    if (error == dos::kOk) error = file.write(block.data(), block.size());
    const dos::Error closed = file.isOpen() ? file.close() : dos::kOk;
    if (error == dos::kOk) error = closed;
    if (error == dos::kOk) error = dos::replaceFromTemp(temp, path);
    // A temporary that cannot go either stays behind; the first error is the one to report.
    if (error != dos::kOk) static_cast<void>(dos::erase(temp));
    return error;
}

bool readImageFile(const std::string& path, size_t byteCount, std::span<uint8_t> buffer,
                   size_t& bytesRead) {
    dos::BlockFile file;
    if (file.openRead(path) != dos::kOk) return false;
    std::vector<uint8_t> data(std::min(byteCount, buffer.size()));
    size_t got = 0;
    if (file.read(data.data(), data.size(), got) != dos::kOk) return false;
    std::copy(data.begin(), data.begin() + got, buffer.begin());
    bytesRead = got;
    return true;
}

LogoShape detectLogoShape(const std::string& path, const DisplayInfo& display) {
    dos::BlockFile file;
    if (file.openRead(path) != dos::kOk) return LogoShape::kWide;
    uint8_t first = 0;
    size_t got = 0;
    if (file.read(&first, 1, got) != dos::kOk || got != 1) return LogoShape::kWide;
    return first == logoSizes(display).tallMark ? LogoShape::kTall : LogoShape::kWide;
}

// Our choice (quirk library-scan).
std::vector<std::string> scanIconLibrary(char display) {
    std::vector<std::string> names;
    const std::string pattern = std::string("???") + display + ".ICN";
    dos::SearchRec rec;
    for (dos::Error error = dos::findFirst(pattern, dos::kAnyFile, rec); error == dos::kOk;
         error = dos::findNext(rec)) {
        // The pattern's "?" also matches a missing character; the library takes names of
        // exactly four characters only.
        if (rec.name.size() == 8 && dos::upperCase(rec.name).substr(3) == pattern.substr(3)) {
            names.push_back(rec.name);
        }
    }
    return names;
}

}  // namespace zb
