// SwitchLabelsOn and SwitchLabelsOff: the page drawn again with or without the label lines of
// its standard pictures (custom pictures carry their own text and look the same).
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The selection stays: the highlighted icon shows inverted again in its new look.
void RedrawPage() {
    EraseIcons(S.IconCount, 1);
    DrawPageIcons(0);
    HighlightAgain();
}

}  // namespace

void SwitchLabelsOn() {
    S.LabelsOn = true;
    RedrawPage();
}

void SwitchLabelsOff() {
    S.LabelsOn = false;
    RedrawPage();
}

}  // namespace shell
