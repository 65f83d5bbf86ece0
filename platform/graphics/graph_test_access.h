// For tests and tools: the pages as the library holds them, one colour number per pixel,
// row-major, getMaxX() + 1 pixels a row; nullptr while there is no such page.
#pragma once

#include <cstdint>

namespace graph::test {

const uint8_t* activePagePixels();
const uint8_t* visualPagePixels();

}  // namespace graph::test
