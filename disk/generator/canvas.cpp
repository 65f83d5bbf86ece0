#include "disk/generator/canvas.h"

#include <cstdint>

#include "common/picture_capture.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"

namespace disk {

void StartDisplay(const DiskDisplay& display) {
    graph::initOffscreen(display.driver, display.mode);
}

void Background(const DiskDisplay& display, int left, int top, int right, int bottom) {
    // Our choice (quirk dither-background).
    static constexpr uint8_t kDither[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    graph::setBkColor(0);
    if (display.dither)
        graph::setFillPattern(kDither, display.background);
    else
        graph::setFillStyle(graph::kSolidFill, display.background);
    graph::bar(left, top, right, bottom);
}

void Box(int left, int top, int right, int bottom, int colour) {
    graph::setFillStyle(graph::kSolidFill, colour);
    graph::bar(left, top, right, bottom);
}

void Frame(int left, int top, int right, int bottom, int colour) {
    graph::setColor(colour);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::rectangle(left, top, right, bottom);
}

void Save(const std::string& name, int width, int height) {
    dos::check(zb::writeImageFile(name, 0, 0, width - 1, height - 1));
}

}  // namespace disk
