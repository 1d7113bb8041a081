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

JulianDay::Second JulianDay::secondOf(double julianDay) {
    const double shifted = julianDay + 0.5;
    qint64 day = static_cast<qint64>(std::floor(shifted));
    // Rounding before splitting keeps 23:59:59.9999 from becoming a time of 24:00:00.
    qint64 seconds = std::llround((shifted - static_cast<double>(day)) * kSecondsPerDay);
    if (seconds >= static_cast<qint64>(kSecondsPerDay)) {
        ++day;
        seconds -= static_cast<qint64>(kSecondsPerDay);
    }
    return Second{day, static_cast<int>(seconds)};
}

QDateTime JulianDay::toDateTime(Second second) {
    return QDateTime(QDate::fromJulianDay(second.day), QTime(0, 0).addSecs(second.second));
}

QDateTime JulianDay::toDateTime(double julianDay) { return toDateTime(secondOf(julianDay)); }

QDateTime JulianDayColumn::toDateTime(double julianDay) {
    const JulianDay::Second second = JulianDay::secondOf(julianDay);
    if (second == second_)
        return dateTime_;
    second_ = second;
    const qint64 key = second.day * static_cast<qint64>(kSecondsPerDay) + second.second;
    const auto kept = built_.constFind(key);
    if (kept != built_.constEnd()) {
        dateTime_ = *kept;
        return dateTime_;
    }
    if (built_.size() >= kKept)
        built_.clear();
    dateTime_ = JulianDay::toDateTime(second);
    built_.insert(key, dateTime_);
    return dateTime_;
}

} // namespace dbaccess
