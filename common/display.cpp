#include "common/display.h"

namespace zb {

const DisplayInfo* findDisplay(char letter) {
    for (const DisplayInfo& display : kDisplays) {
        if (display.letter == letter) return &display;
    }
    return nullptr;
}

}  // namespace zb
