// QDateTime <-> Julian day.
#include "access/JulianDay.h"

#include <cmath>

namespace dbaccess {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}

double JulianDay::fromDateTime(const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // QDate counts whole days from noon; the SQLite day starts at midnight, half a day earlier.
    return static_cast<double>(date.toJulianDay()) - 0.5 + time.msecsSinceStartOfDay() / (kSecondsPerDay * 1000.0);
}

QDateTime JulianDay::toDateTime(double julianDay) {
    const double shifted = julianDay + 0.5;
    qint64 day = static_cast<qint64>(std::floor(shifted));
    // Rounding before splitting keeps 23:59:59.9999 from becoming a time of 24:00:00.
    qint64 seconds = std::llround((shifted - static_cast<double>(day)) * kSecondsPerDay);
    if (seconds >= static_cast<qint64>(kSecondsPerDay)) {
        ++day;
        seconds -= static_cast<qint64>(kSecondsPerDay);
    }
    return QDateTime(QDate::fromJulianDay(day), QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

} // namespace dbaccess
