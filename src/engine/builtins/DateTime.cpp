// Calendar arithmetic on whole days since 1970, after Howard Hinnant's public-domain algorithms.
#include "engine/builtins/DateTime.h"

#include <cmath>

namespace engine::builtins {

namespace {

constexpr double kJulianDayOfEpoch = 2440587.5;   // 1970-01-01 00:00:00
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYearFromMarch = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYearFromMarch + 2) / 153;
    day = static_cast<int>(dayOfYearFromMarch - (153 * monthFromMarch + 2) / 5 + 1);
    month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return lengths[(month - 1) % 12];
}

std::int64_t daysFromCivil(int year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYearFromMarch = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYearFromMarch;
    return era * 146097 + dayOfEra - 719468;
}

int dayOfYear(const CivilDateTime& date) {
    return static_cast<int>(daysFromCivil(date.year, date.month, date.day) - daysFromCivil(date.year, 1, 1)) + 1;
}

int isoDayOfWeek(const CivilDateTime& date) {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t days = daysFromCivil(date.year, date.month, date.day);
    return static_cast<int>(days + 3 - floorDiv(days + 3, 7) * 7) + 1;
}

int secondsOfDay(const CivilDateTime& date) {
    return date.hour * 3600 + date.minute * 60 + date.second;
}

double toJulianDay(const CivilDateTime& date) {
    const auto days = daysFromCivil(date.year, date.month, date.day);
    return kJulianDayOfEpoch + static_cast<double>(days) + secondsOfDay(date) / double(kSecondsPerDay);
}

CivilDateTime fromJulianDay(double julianDay) {
    const auto totalSeconds = static_cast<std::int64_t>(std::llround((julianDay - kJulianDayOfEpoch) * kSecondsPerDay));
    const std::int64_t days = floorDiv(totalSeconds, kSecondsPerDay);
    const auto inDay = static_cast<int>(totalSeconds - days * kSecondsPerDay);
    CivilDateTime result;
    civilFromDays(days, result.year, result.month, result.day);
    result.hour = inDay / 3600;
    result.minute = inDay / 60 % 60;
    result.second = inDay % 60;
    return result;
}

} // namespace engine::builtins
