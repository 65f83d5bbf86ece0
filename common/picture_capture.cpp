#include "common/picture_capture.h"

#include <vector>

#include "common/picture.h"
#include "platform/graphics/graph.h"

namespace zb {

dos::Error writeImageFile(const std::string& path, int left, int top, int right, int bottom) {
    std::vector<uint8_t> block;
    graph::getImage(left, top, right, bottom, block);
    return writeImageBlock(path, block);
}

}  // namespace zb
