// The parts of a date-and-time pattern written with the class library's tokens (dd.mm.yyyy hh:nn:ss).
#pragma once

#include <QString>

#include <vector>

namespace platform {

struct DateTimeToken {
    enum class Kind {
        Day,          // d, dd
        DayShortName, // ddd
        DayLongName,  // dddd
        Month,        // m, mm
        MonthShortName, // mmm
        MonthLongName,  // mmmm
        Year,         // yy (two digits), yyyy
        Hour,         // h, hh
        Minute,       // n, nn; m, mm right after an hour
        Second,       // s, ss
        Millisecond,  // z, zzz
        AmPm,         // am/pm, a/p, ampm
        DateSeparator, // /
        TimeSeparator, // :
        Literal,      // quoted text and any other character
    };

    Kind kind;
    int width = 1;    // digits: 1 = no leading zero; 2 (or 4 for years, 3 for milliseconds) = padded
    QString text;     // Literal: the text; AmPm: the specifier as written
    bool twelveHour = false; // Hour: an am/pm specifier follows
};

// Splits a pattern into tokens. The letters are taken without regard to case, as the class
// library takes them. "ddddd" and "c" stand for the short date pattern, "t" and "tt" for the
// time pattern; they are expanded from the two patterns given.
class DateTimePattern {
public:
    static std::vector<DateTimeToken> parse(const QString& pattern, const QString& shortDatePattern = {},
                                            const QString& timePattern = {});
};

} // namespace platform
