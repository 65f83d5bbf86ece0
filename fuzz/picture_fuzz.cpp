// Picture files of every kind and display over any bytes: read as the programs read them (the
// kind's size, never past the buffer), the logo's shape told from its first byte, the block's
// sizes taken from its header, and the block put on the display's screen with every operation.
// The first input byte chooses the display and the kind; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/display.h"
#include "common/picture.h"
#include "fuzz/fuzz_drive.h"
#include "platform/graphics/graph.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeDrive();
    return 0;
}

namespace {

struct Screen {
    char letter;
    int driver, mode;
};
constexpr Screen kScreens[] = {{'G', graph::kCGA, graph::kCGAHi},
                               {'H', graph::kHercMono, graph::kHercMonoHi},
                               {'E', graph::kEGA, graph::kEGAHi},
                               {'V', graph::kVGA, graph::kVGAHi}};
constexpr zb::PictureKind kKinds[] = {zb::PictureKind::kIcon,     zb::PictureKind::kApplication,
                                      zb::PictureKind::kSubMenu,  zb::PictureKind::kPointer,
                                      zb::PictureKind::kLogoWide, zb::PictureKind::kLogoTall};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Screen& screen = kScreens[data[0] % 4];
    const zb::PictureKind kind = kKinds[data[0] / 4 % 6];
    const zb::DisplayInfo* display = zb::findDisplay(screen.letter);
    if (display == nullptr) std::abort();
    const std::string name = kind == zb::PictureKind::kIcon
                                 ? zb::iconFileName("B0A", screen.letter)
                                 : zb::standardFileName(kind, screen.letter);
    fuzz::putFile(name, data + 1, size - 1);

    if (kind == zb::PictureKind::kLogoWide || kind == zb::PictureKind::kLogoTall)
        static_cast<void>(zb::detectLogoShape(name, *display));
    std::vector<uint8_t> buffer(zb::kPictureBufferBytes, 0xA5);
    size_t bytesRead = 0;
    if (!zb::readImageFile(name, zb::pictureBytes(kind, *display), buffer, bytesRead)) return 0;
    if (bytesRead > buffer.size() || bytesRead > size - 1) std::abort();
    static_cast<void>(zb::blockSize({buffer.data(), bytesRead}));

    // The screen is made once per display: a put changes only pixels, whatever they were.
    static const Screen* shown = nullptr;
    if (shown != &screen) {
        graph::closeGraph();
        graph::initOffscreen(screen.driver, screen.mode);
        shown = &screen;
    }
    const int x = size % 700, y = (size / 7) % 500;
    for (int op = 0; op < 5; ++op) graph::putImage(x - 20, y - 20, buffer.data(), bytesRead, op);
    graph::putImage(0, 0, buffer.data(), buffer.size(), 0);
    return 0;
}
