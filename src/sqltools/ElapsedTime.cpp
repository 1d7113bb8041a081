// The running time of a worksheet's statement as its label shows it.
#include "sqltools/ElapsedTime.h"

namespace sqltools {

QString ElapsedTime::text(qint64 milliseconds, bool final) {
    const qint64 ms = milliseconds % 1000;
    const qint64 seconds = milliseconds / 1000 % 60;
    const qint64 minutes = milliseconds / 60'000 % 60;
    // Hours are not taken modulo anything, so 25 hours show as "25:00:00".
    const qint64 hours = milliseconds / 3'600'000;
    // The fraction is padded to three digits: 2 ms gives ".002".
    const QString fraction = final ? u'.' + QString::number(ms).rightJustified(3, u'0') : QString();
    if (hours == 0 && minutes == 0)
        return QString::number(seconds) + fraction + QStringLiteral(" s");
    // From a minute on, the seconds are padded to two digits: 90,061 ms in the final form give
    // "1:30.061".
    const QString secondsText = QString::number(seconds).rightJustified(2, u'0') + fraction;
    if (hours == 0)
        return QString::number(minutes) + u':' + secondsText;
    return QString::number(hours) + u':' + QString::number(minutes).rightJustified(2, u'0') + u':' + secondsText;
}

} // namespace sqltools
