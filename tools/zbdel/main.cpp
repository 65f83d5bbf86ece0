// ZBDEL, the icon deleter: frees an icon's code in ZBFREE.DAT and removes its section from
// ZB.USR and ZB.CMD (resident) or its chain line and section from ZB.BAT (batch); a sub-menu's
// page file is erased, but only while the page holds nothing but its link back.
// Exit code: 0 done, 1 wrong call, 2 the sub-menu still holds icons, 3 ZB.BAT missing.
#include "common/database_lock.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "tools/zbdel/zbdel.h"

namespace zbdel {

int run() {
    currentDirectory = dos::currentDir();
    if (dos::paramCount() != 1 || !validIconId(dos::paramStr(1))) {
        // Our choice (quirk tool-arguments).
        bios::writeLine("For use by ZB.EXE only");
        return kWrongCall;
    }
    // Busy: the shell keeps an icon only for the code of a sub-menu that still holds icons,
    // and nothing was deleted.
    const zb::DatabaseLock lock(currentDirectory);
    if (!lock.held()) {
        bios::writeLine(zb::kDatabaseBusy);
        return kSubMenuNotEmpty;
    }
    return FreeIconSlot(dos::paramStr(1));
}

}  // namespace zbdel

int main(int argc, char** argv) {
    dos::init(argc, argv, "ZBDEL");
    dos::halt(zbdel::run());
}
