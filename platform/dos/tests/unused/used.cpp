// Builds: the same call with its result looked at, or passed over on purpose.
#include "platform/dos/dos.h"

bool looksAtTheResult() {
    static_cast<void>(dos::exec("ZBADD", "B"));  // passed over on purpose
    return dos::erase("ZB.TMP") == dos::kOk;
}
