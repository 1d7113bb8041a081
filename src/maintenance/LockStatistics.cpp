// The statistics compare the bounds as texts, so the hours and minutes are taken as typed.
#include "maintenance/LockStatistics.h"

#include "maintenance/LockHistoryFilter.h"

namespace maintenance {

// The bounds are plain texts built from the inputs: a date text with fromHour "8" and fromMinute
// "30" gives that date text, a space, then "8:30".
LockStatisticsBinds LockStatistics::bind(const LockStatisticsInput& input) {
    LockStatisticsBinds binds;
    binds.datumOd = input.date + u' ' + input.fromHour + u':' + input.fromMinute;
    binds.datumDo = input.date + u' ' + input.toHour + u':' + input.toMinute;
    bool ok = false;
    binds.stev = input.count.toInt(&ok);
    // toInt fails on an empty text, a text with anything but digits, or a value beyond the range
    // of int.
    if (!ok) throw LockHistoryQuery::notAnInteger(input.count);
    binds.tip = input.atLeast ? QStringLiteral("VECJE") : QStringLiteral("MANJSE");
    binds.tipAlarm = input.alarm ? QStringLiteral("D") : QStringLiteral("N");
    binds.tipSem = input.semaphor ? QStringLiteral("D") : QStringLiteral("N");
    return binds;
}

QString LockStatistics::text(const QList<QPair<QString, qint64>>& minutes) {
    QStringList lines;
    qint64 total = 0;
    for (qsizetype i = 0; i < minutes.size(); ++i) {
        // The minute's text first, then the count.
        lines << minutes[i].first + QStringLiteral("\t\t\t") + QString::number(minutes[i].second);
        total += minutes[i].second;
        // A blank line follows the 10th, 20th and every later tenth minute, so 25 minutes get
        // blank lines after the 10th and the 20th.
        if ((i + 1) % 10 == 0) lines << QString();
    }
    // With no minutes the text is only a blank line, the rule of 42 underscores and a total of 0.
    lines << QString() << QString(42, u'_') << QStringLiteral("  SKUPAJ : ") + QString::number(total);
    return lines.join(u'\n');
}

} // namespace maintenance
