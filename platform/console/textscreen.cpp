#include "platform/console/textscreen.h"

#include <algorithm>

#include "platform/fonts/fonts.h"

namespace console {

void TextScreen::clear() {
    cells_.fill(' ');
    column_ = row_ = 0;
}

void TextScreen::restore(const uint8_t* cells, int column, int row) {
    std::copy(cells, cells + cells_.size(), cells_.begin());
    const bool inside = column >= 0 && column < kColumns && row >= 0 && row < kRows;
    column_ = inside ? column : 0;
    row_ = inside ? row : 0;
}

void TextScreen::newLine() {
    column_ = 0;
    if (++row_ < kRows) return;
    row_ = kRows - 1;
    std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kColumns, cells_.end(), ' ');
}

void TextScreen::write(std::string_view text) {
    for (const char c : text) {
        const uint8_t code = static_cast<uint8_t>(c);
        // A teletype: CR, LF, BS erasing nothing, TAB, BEL unseen (quirk text-teletype).
        switch (code) {
            case '\r':
                column_ = 0;
                break;
            case '\n':
                newLine();
                break;
            case '\b':
                if (column_ > 0) --column_;
                break;
            // As the system had it (quirk tab-wraps).
            case '\t':
                // Blanks up to the next multiple of 8; past the last column the line wraps.
                column_ = (column_ / 8 + 1) * 8;
                if (column_ >= kColumns) newLine();
                break;
            case '\a':
                break;
            default:
                cells_[row_ * kColumns + column_] = code;
                if (++column_ == kColumns) newLine();
        }
    }
}

void TextScreen::render(std::vector<uint8_t>& pixels, bool cursor) const {
    pixels.assign(static_cast<size_t>(kWidthPx) * kHeightPx, kBackground);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const uint8_t* glyph = fonts::bitmapGlyph(cell(column, row));
            for (int y = 0; y < kCellPx; ++y) {
                uint8_t* out =
                    &pixels[static_cast<size_t>(row * kCellPx + y) * kWidthPx + column * kCellPx];
                for (int x = 0; x < kCellPx; ++x)
                    if (glyph[y] & (0x80 >> x)) out[x] = kForeground;
            }
        }
    }
    if (!cursor) return;
    // The cursor is the cell's bottom line, as the text mode's default cursor shape.
    uint8_t* line =
        &pixels[static_cast<size_t>(row_ * kCellPx + kCellPx - 1) * kWidthPx + column_ * kCellPx];
    std::fill(line, line + kCellPx, kForeground);
}

}  // namespace console
