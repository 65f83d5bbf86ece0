// date and time: show the DOS clock and set it (the DOS layer's virtual clock, never the
// host's), asking as DOS asked when no new value is given.
#include <cctype>
#include <string>
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The numbers of a date or time text, split at any of `separators`; false for other signs.
bool numbers(const std::string& text, const std::string& separators, std::vector<int>& out) {
    out.clear();
    std::string cur;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : separators[0];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (cur.size() == 4) return false;
            cur += c;
        } else if (separators.find(c) != std::string::npos && !cur.empty()) {
            out.push_back(std::stoi(cur));
            cur.clear();
        } else {
            return false;
        }
    }
    return true;
}

// "mm-dd-yy" or with a four-digit year; / and . separate too.
bool setDateText(const std::string& text) {
    std::vector<int> n;
    if (!numbers(text, "-/.", n) || n.size() != 3) return false;
    int year = n[2];
    if (year < 100) year += year >= 80 ? 1900 : 2000;
    return dos::setDate(year, n[0], n[1]);
}

// "hh[:mm[:ss[.hh]]]" with an optional a or p for the twelve-hour clock.
bool setTimeText(const std::string& given) {
    std::string text = given;
    int shift = -1;  // none, 0 for a, 12 for p
    if (!text.empty()) {
        const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
        if (last == 'a' || last == 'p') {
            shift = last == 'p' ? 12 : 0;
            text = trimRight(text.substr(0, text.size() - 1));
        }
    }
    std::vector<int> n;
    if (!numbers(text, ":.", n) || n.empty() || n.size() > 4) return false;
    n.resize(4, 0);
    if (shift >= 0) {
        if (n[0] < 1 || n[0] > 12) return false;
        n[0] = n[0] % 12 + shift;
    }
    return dos::setTime(n[0], n[1], n[2], n[3]);
}

// Sets from the argument, or asks until the answer is empty or good.
void setOrAsk(const std::string& args, const std::string& question, const std::string& refusal,
              bool (*set)(const std::string&)) {
    std::string value = trimRight(skipBlanks(args));
    for (;;) {
        if (value.empty()) {
            out(question);
            if (!inLine(value)) return outLine("");
            value = trimRight(skipBlanks(value));
            if (value.empty()) return;
        }
        if (set(value)) return;
        outLine(refusal);
        value.clear();
    }
}

}  // namespace

std::string dateText() {
    dos::Date d;
    dos::getDate(d);
    return std::string(kDays[d.dayOfWeek % 7]) + " " + two(d.month) + "-" + two(d.day) + "-" +
           std::to_string(d.year);
}

std::string timeText24() {
    dos::Time t;
    dos::getTime(t);
    return std::string(t.hour < 10 ? " " : "") + std::to_string(t.hour) + ":" + two(t.minute) +
           ":" + two(t.second) + "." + two(t.hundredths);
}

void cmdDate(const std::string& args) {
    if (skipBlanks(args).empty()) outLine("Current date is " + dateText());
    // Our choice (quirk date-time-commands).
    setOrAsk(args, "Enter new date (mm-dd-yy): ", "Invalid date", setDateText);
}

void cmdTime(const std::string& args) {
    if (skipBlanks(args).empty()) {
        dos::Time t;
        dos::getTime(t);
        const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        outLine("Current time is " + std::string(h12 < 10 ? " " : "") + std::to_string(h12) + ":" +
                two(t.minute) + ":" + two(t.second) + "." + two(t.hundredths) +
                (t.hour < 12 ? "a" : "p"));
    }
    setOrAsk(args, "Enter new time: ", "Invalid time", setTimeText);
}

}  // namespace command
