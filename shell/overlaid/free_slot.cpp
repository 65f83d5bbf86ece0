// FindFreeSlot: the first position of the page that can take a new icon.
#include "common/page_file.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {

// The positions under the clock are never given out. A position past IconCount
// is free; the routine that fills it raises IconCount.
void FindFreeSlot() {
    S.SelectedIcon = 0;
    for (int n = 1; n <= kSlots; ++n) {
        if (zb::underClock(n)) continue;
        if (n > S.IconCount || !Occupied(n)) {
            S.SelectedIcon = n;
            return;
        }
    }
}

}  // namespace shell
