// The console's time source: host local time, or ZB_CLOCK's fixed start plus virtual time
// (quirk scripted-clock).

#include "platform/console/backend.h"
#include "platform/console/config.h"
#include "platform/console/console.h"
#include "platform/console/session.h"

namespace console {

int64_t clockMs() {
    const int64_t fixed = config::get().clockStartMs;
    // A scripted run lives on virtual time only: minutes pass in milliseconds of wall time.
    if (config::get().scripted) {
        const int64_t start =
            fixed >= 0 ? fixed
                       : session::startWallMs() + session::localOffsetMs(session::startWallMs());
        return start + backend::current().elapsedMs();
    }
    const int64_t now = session::wallNowMs();
    if (fixed >= 0) return fixed + (now - session::startWallMs());
    return now + session::localOffsetMs(now);
}

}  // namespace console
