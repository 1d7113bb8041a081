/*
 * Computes the monitoring job's first run time on a five-minute grid and grows a where clause by
 * joining conditions with "and".
 */
#include "maintenance/MonitorSchedule.h"

namespace maintenance {

QString firstMonitorRun(const QDate& day, int hour, int minute) {
    QDate date = day;
    // Rounds down to a multiple of five, then adds five: 57 gives 55 + 5 = 60, which rolls over to
    // the next hour.
    minute = minute - minute % 5 + 5;
    if (minute >= 60) {
        minute = 0;
        ++hour;
    }
    if (hour >= 24) {
        hour = 0;
        // QDate::addDays carries over month and year ends.
        date = date.addDays(1);
    }
    return date.toString(QStringLiteral("dd.MM.yyyy")) + u' ' + QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString addCondition(const QString& clause, const QString& condition) {
    return clause.isEmpty() ? QStringLiteral("where ") + condition : clause + QStringLiteral(" and ") + condition;
}

} // namespace maintenance
