// Must not build: a DOS call's result dropped.
#include "platform/dos/dos.h"

void dropsTheResult() {
    dos::erase("ZB.TMP");
}
