// The 80x25 text screen: what a program writes while no graphics page is shown, kept as
// character cells and drawn with the 8x8 bitmap font as a 640x200 page of colour numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace console {

class TextScreen {
  public:
    static constexpr int kColumns = 80, kRows = 25, kCellPx = 8;
    static constexpr int kWidthPx = kColumns * kCellPx, kHeightPx = kRows * kCellPx;
    static constexpr uint8_t kForeground = 7, kBackground = 0;

    TextScreen() { clear(); }
    // Blank screen, cursor at the top left (what a mode change leaves).
    void clear();
    // Teletype output: CR to the line start, LF to the next line start, BS one cell left, TAB to
    // the next multiple of 8 (the next line from the last tab stop); the screen scrolls up at
    // the bottom; BEL is not shown.
    void write(std::string_view text);
    uint8_t cell(int column, int row) const { return cells_[row * kColumns + column]; }
    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    // The cells row by row, and a screen put back as another program left it (a cursor
    // outside the screen goes to the top left).
    const std::array<uint8_t, kColumns * kRows>& cells() const { return cells_; }
    void restore(const uint8_t* cells, int column, int row);
    // Draws the screen into `pixels` (kWidthPx x kHeightPx colour numbers), with an underline
    // cursor when `cursor`.
    void render(std::vector<uint8_t>& pixels, bool cursor) const;

  private:
    void newLine();
    std::array<uint8_t, kColumns * kRows> cells_{};
    int column_ = 0, row_ = 0;
};

}  // namespace console
