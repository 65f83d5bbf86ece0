// The custom pictures of host programs' icons.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zbapps {

// The side of the square the host icon gets in a picture of the display (its file is looked
// for at about this size).
int pictureIconSide(char display);

// The image block of an icon picture for `display`: the icon file (PNG, SVG or SVGZ) scaled
// onto a plate, with one line of text under it, the first of `captions` that fits (else the
// labels, shortened to fit). False with `error` set when the icon cannot be read or drawn.
bool composePicture(const std::string& iconFile, const std::array<std::string, 3>& labels,
                    const std::vector<std::string>& captions, char display,
                    std::vector<uint8_t>& block, std::string& error);

}  // namespace zbapps
