// The console's time source: host local time, or ZB_CLOCK's fixed start plus virtual time.
#include <cstdio>
#include <cstdlib>

#include "platform/console/backend.h"
#include "platform/console/calendar.h"
#include "platform/console/console.h"
#include "platform/console/session.h"

namespace console {
namespace {

// ZB_CLOCK="YYYY-MM-DD HH:MM:SS" as local milliseconds since 1970, or -1.
int64_t fixedStartMs() {
    static const int64_t start = [] {
        const char* text = std::getenv("ZB_CLOCK");
        int y, mo, d, h, mi, s;
        if (text == nullptr ||
            std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
            return int64_t{-1};
        return (calendar::daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s) * 1000;
    }();
    return start;
}

}  // namespace

int64_t clockMs() {
    const int64_t fixed = fixedStartMs();
    // A scripted run lives on virtual time only: minutes pass in milliseconds of wall time.
    if (backend::scriptedMode()) {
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
