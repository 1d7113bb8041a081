// Julian day numbers (as SQLite's julianday() counts them) to and from civil dates and times.
#pragma once

#include <cstdint>

namespace engine::builtins {

// A proleptic Gregorian date and time of day, second precision.
struct CivilDateTime {
    int year = 1;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
    bool operator==(const CivilDateTime&) const = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
int dayOfYear(const CivilDateTime& date);         // 1..366
int isoDayOfWeek(const CivilDateTime& date);      // Monday 1 .. Sunday 7
int secondsOfDay(const CivilDateTime& date);      // 0..86399

// Oracle's J (TO_CHAR(d, 'J')) counts whole days; 1970-01-01 is day 2440588.
constexpr long long kJulianDayNumberOfEpoch = 2440588;

// Days since 1970-01-01 (negative before it).
std::int64_t daysFromCivil(int year, int month, int day);

double toJulianDay(const CivilDateTime& date);
// Rounds to the nearest second, so that a day fraction computed in floating point
// (date + 1/24) lands on the clock time it stands for.
CivilDateTime fromJulianDay(double julianDay);

} // namespace engine::builtins
