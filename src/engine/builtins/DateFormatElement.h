// One element of a compiled Oracle date mask (DD, MON, HH24, a quoted literal, ...).
#pragma once

#include <string>

namespace engine::builtins {

enum class DateElementKind {
    Literal,         // "text" in double quotes, written and matched as it stands
    Punctuation,     // - / , . ; : and blank
    Day,             // DD
    DayOfWeek,       // D (Monday is 1)
    DayOfYear,       // DDD
    DayNameShort,    // DY
    DayName,         // DAY
    Month,           // MM
    MonthNameShort,  // MON
    MonthName,       // MONTH
    Year4,           // YYYY
    Year3,           // YYY
    Year2,           // YY
    Year1,           // Y
    RoundYear2,      // RR
    RoundYear4,      // RRRR
    Hour12,          // HH, HH12
    Hour24,          // HH24
    Minute,          // MI
    Second,          // SS
    SecondsOfDay,    // SSSSS
    Fraction,        // FF (six digits), FF1 .. FF9: fractions of a second, which a DATE has none of
    Meridian,        // AM, PM, A.M., P.M.
    JulianDay,       // J
    FillMode,        // FM: toggles blank padding and leading zeros
    ExactMode,       // FX: toggles exact matching of the input
};

// How a name (month, day, AM/PM) is spelled: the mask's own spelling decides,
// so that Mon gives Jan and MON gives JAN.
enum class NameCase { Upper, Capitalized, Lower };

struct DateFormatElement {
    DateElementKind kind = DateElementKind::Literal;
    std::string text;                 // as written in the mask (the literal without quotes)
    NameCase nameCase = NameCase::Upper;
    bool dotted = false;              // A.M./P.M. rather than AM/PM
};

} // namespace engine::builtins
