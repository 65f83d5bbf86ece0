#include "disk/generator/disk_displays.h"

#include "platform/graphics/graph.h"

namespace disk {

// Light grey 7, dark grey 8, light red 12 and yellow 14 on 16 colours stand where the
// two-colour screens use black 0, white 1 or the dither.
// clang-format off
const DiskDisplay kDiskDisplays[4] = {
    // letter  driver            mode                dither  back app sub ink shadow accent
    //                                                       edges  top  logo size, subtitle
    {'G', graph::kCGA,      graph::kCGAHi,      true,   1,  1,  1,  0,  0,  0,
                                                        2, 2,  1,   3, false},
    {'H', graph::kHercMono, graph::kHercMonoHi, true,   1,  1,  1,  0,  0,  0,
                                                        2, 1,  4,   4, false},
    {'E', graph::kEGA,      graph::kEGAHi,      false,  7, 15, 14,  0,  8, 12,
                                                        2, 1,  4,   4, false},
    {'V', graph::kVGA,      graph::kVGAHi,      false,  7, 15, 14,  0,  8, 12,
                                                        2, 2,  6,   4, true},
};
// clang-format on

}  // namespace disk
