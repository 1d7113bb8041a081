// The monitoring panel's plain rules: when its job first runs, and how a where clause grows.
#pragma once

#include <QDate>
#include <QString>

namespace maintenance {

// The first multiple of five minutes after `minute` of `hour` on `day`, as "DD.MM.YYYY HH24:MI":
// 10:00 and 10:03 give 10:05, 10:57 gives 11:00, 23:57 gives 00:00 of the next day.
QString firstMonitorRun(const QDate& day, int hour, int minute);

// "where " + condition for an empty clause, else clause + " and " + condition.
QString addCondition(const QString& clause, const QString& condition);

} // namespace maintenance
