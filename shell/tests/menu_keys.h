// Headless script keys that work the shell as a user at the keyboard does, on any display: the
// column letters and row digits that put the pointer on a grid cell, the pull-down items, and
// the answers of "Create Icon".
#pragma once

#include <string>
#include <vector>

namespace shell_test {

using Keys = std::vector<std::string>;

inline Keys Join(std::initializer_list<Keys> parts) {
    Keys all;
    for (const Keys& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The pointer onto the cell of grid column `col` (0 = rightmost) and `row`.
inline Keys PointAt(int col, int row) {
    return {"key " + std::string(1, static_cast<char>('G' - col)),
            "key " + std::to_string(row + 1)};
}
inline Keys PointAtSlot(int slot) {
    return PointAt((slot - 1) / 7, (slot - 1) % 7);
}
// The same while an icon is carried: a little further left, clear of the edge between two
// columns where the column key lands.
inline Keys CarryTo(int col, int row) {
    Keys keys = PointAt(col, row);
    keys.push_back("mouse -10 0");
    return keys;
}

// Runs item `row` of pull-down column `column`: the column letter that puts the pointer under
// the column's title, the digit 0 onto the bar, cursor down to the row, Enter.
inline Keys Item(int column, int row) {
    const char letters[] = {'A', 'B', 'D', 'E'};
    Keys keys = {std::string("key ") + letters[column], "key 0"};
    for (int r = 1; r < row; ++r) keys.push_back("key Down");
    keys.push_back("key Enter");
    return keys;
}

// Highlights the icon in `slot` after two seconds (so that a press on an icon that is still
// selected is a new first press); pressed again at once (`Launch`) it is carried out.
inline Keys Choose(int slot) {
    return Join({PointAtSlot(slot), {"wait 2100", "key Enter"}});
}
inline Keys Launch(int slot) {
    return Join({Choose(slot), {"key Enter", "wait 100"}});
}

// One answer of a dialog: the text typed (if any) and Enter.
inline void Answer(Keys& keys, const std::string& text) {
    if (!text.empty()) keys.push_back("type " + text);
    keys.push_back("key Enter");
}

// "Create Icon" answered line by line: kind ("s" for a sub-menu), run mode (applications), the
// label lines, the command lines (applications), ended by an empty line.
inline Keys Create(const std::string& kind, const std::string& resident, const Keys& labels,
                   const Keys& commands) {
    Keys keys = Item(1, 1);
    Answer(keys, kind);
    if (kind != "s") Answer(keys, resident);
    for (const std::string& label : labels) Answer(keys, label);
    if (kind != "s") {
        for (const std::string& command : commands) Answer(keys, command);
        Answer(keys, "");
    }
    return keys;
}

}  // namespace shell_test
