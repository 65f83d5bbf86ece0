// The menu database the installer copies for a complete installation: the root page and the
// host programs' page (ZB0?.DAT, and ZB0?_G.DAT for CGA), the icon lists ZB_{D}.USR, ZB.CMD and
// the slot table ZBFREE.DAT.
#pragma once

namespace disk {

void WriteDatabase();

}  // namespace disk
