// Script pieces for the options menu: the way to an item and the pull-down's rectangle.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/tests/shell_run.h"

namespace shell_test {

// The script lines one after the other.
inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> script;
    for (const std::vector<std::string>& part : parts)
        script.insert(script.end(), part.begin(), part.end());
    return script;
}

// The pointer onto item `row` of a pull-down: the column key (A column 0, B column 1, D column
// 2, E column 3 on every display) puts it under the title, "0" moves it up into the bar, which
// opens the column on its first item, and each Down goes one item further.
inline std::vector<std::string> Item(char columnKey, int row) {
    std::vector<std::string> script = {std::string("key ") + columnKey, "key 0"};
    for (int k = 1; k < row; ++k) script.push_back("key Down");
    return script;
}

// The pull-down of `column` with `items` items and its shadow, as it is saved and put back.
inline Box PullDownBox(const shell::DisplayLayout& l, int column, int items) {
    const int x0 = l.MenuLeft + column * l.MenuWidth;
    return {x0 - 3, l.MenuTop - 1, x0 + l.MenuWidth, l.MenuTop + items * l.LineHeight + 3};
}

}  // namespace shell_test
