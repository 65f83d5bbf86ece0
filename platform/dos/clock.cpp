// The DOS clock: the console's time plus an offset that "set date" and "set time" change. The
// offset lasts across the programs of one installation in the host file .zbclock at the root of
// drive C (a dot file, so DOS never sees it). The host's clock is never touched
// (quirk virtual-clock).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console/calendar.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

// Answers date and time calls from console::clockMs plus one signed offset in milliseconds;
// setting the date or time changes only that offset. It is loaded on first use and then kept in
// memory, so a value stored by another program is seen only after forgetClockOffset. Whole days
// and the time of day are split with floorDiv, which lets setDate keep the time of day and setTime
// keep the date.
constexpr int64_t kDayMs = 86400000;

std::string offsetFile() {
    ensureInit();
    for (int i : {2, 0, 1, 3})
        if (!internal::drives()[i].root.empty()) return internal::drives()[i].root + "/.zbclock";
    return "";
}

bool g_known = false;
int64_t g_offset = 0;

int64_t readOffset() {
    if (g_known) return g_offset;
    // Marked before the file is opened: a missing or unreadable file counts as offset 0 and is not
    // tried again.
    g_known = true;
    g_offset = 0;
    const std::string path = offsetFile();
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    char buf[32] = {};
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    g_offset = n > 0 ? std::strtoll(buf, nullptr, 10) : 0;
    return g_offset;
}

void writeOffset(int64_t offset) {
    g_known = true;
    g_offset = offset;
    const std::string path = offsetFile();
    if (path.empty()) return;
    // The rename swaps in the finished file at once, so a reader sees the old text or the new, and
    // a short write leaves the old file alone.
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return;
    const std::string text = std::to_string(offset) + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (ok) ::rename(temp.c_str(), path.c_str());
}

int64_t dosMs() {
    return console::clockMs() + readOffset();
}

// Rounds down where C++ division rounds toward zero: floorDiv(-1, kDayMs) is -1, so a moment
// before 1970 belongs to the day before.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

void internal::forgetClockOffset() {
    g_known = false;
}

void getDate(Date& date) {
    const int64_t days = floorDiv(dosMs(), kDayMs);
    console::calendar::civilFromDays(days, date.year, date.month, date.day);
    // Sunday is 0: day 0 gives 11 % 7 = 4 and day -1 gives 10 % 7 = 3. Adding 11 keeps the sum
    // positive.
    date.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

void getTime(Time& time) {
    const int64_t ms = nowMs();
    time.hour = static_cast<int>(ms / 3600000);
    time.minute = static_cast<int>(ms / 60000 % 60);
    time.second = static_cast<int>(ms / 1000 % 60);
    time.hundredths = static_cast<int>(ms / 10 % 100);
}

int64_t nowMs() {
    const int64_t ms = dosMs();
    return ms - floorDiv(ms, kDayMs) * kDayMs;
}

bool setDate(int year, int month, int day) {
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    const int64_t now = dosMs();
    const int64_t target = console::calendar::daysFromCivil(year, month, day) * kDayMs +
                           (now - floorDiv(now, kDayMs) * kDayMs);
    writeOffset(readOffset() + target - now);
    return true;
}

bool setTime(int hour, int minute, int second, int hundredths) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        hundredths < 0 || hundredths > 99)
        return false;
    const int64_t now = dosMs();
    const int64_t target = floorDiv(now, kDayMs) * kDayMs +
                           ((hour * 60 + minute) * 60 + second) * 1000 + hundredths * 10;
    // now already contains the old offset, so only the difference is added: with offset 5000,
    // moving from 10:00 to 12:00 stores 7205000.
    writeOffset(readOffset() + target - now);
    return true;
}

}  // namespace dos
