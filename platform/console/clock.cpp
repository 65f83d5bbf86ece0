// The console's time source: host local time, or ZB_CLOCK's fixed start plus virtual time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/console/backend.h"
#include "platform/console/console.h"

namespace console {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// ZB_CLOCK="YYYY-MM-DD HH:MM:SS" as local milliseconds since 1970, or -1.
int64_t fixedStartMs() {
    static const int64_t start = [] {
        const char* text = std::getenv("ZB_CLOCK");
        int y, mo, d, h, mi, s;
        if (text == nullptr || std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
            return int64_t{-1};
        return (daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s) * 1000;
    }();
    return start;
}

}  // namespace

int64_t clockMs() {
    const int64_t fixed = fixedStartMs();
    if (fixed >= 0) return fixed + backend::virtualElapsedMs();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return (static_cast<int64_t>(secs) + local.tm_gmtoff) * 1000 + ms;
}

}  // namespace console
