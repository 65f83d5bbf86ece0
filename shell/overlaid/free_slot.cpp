// FindFreeSlot: the first position of the page that can take a new icon.
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {

// Positions 39 to 42 lie under the clock and are never given out. A position past IconCount
// is free; the routine that fills it raises IconCount.
void FindFreeSlot() {
    S.SelectedIcon = 0;
    for (int n = 1; n <= kSlots; ++n) {
        if (n >= 39 && n <= 42) continue;
        if (n > S.IconCount || !Occupied(n)) {
            S.SelectedIcon = n;
            return;
        }
    }
}

}  // namespace shell
