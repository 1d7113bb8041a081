// The running time of a worksheet's statement as its label shows it.
#include "sqltools/ElapsedTime.h"

namespace sqltools {

QString ElapsedTime::twoDigits(qint64 number) {
    const QString digits = QString::number(number);
    return digits.size() == 1 ? u'0' + digits : digits;
}

QString ElapsedTime::text(qint64 milliseconds, bool final) {
    const qint64 ms = milliseconds % 1000;
    const qint64 seconds = milliseconds / 1000 % 60;
    const qint64 minutes = milliseconds / 60'000 % 60;
    const qint64 hours = milliseconds / 3'600'000 % 24;
    QString text;
    if (hours > 0)
        text += twoDigits(hours) + u':';
    if (minutes > 0 || hours > 0)
        text += twoDigits(minutes) + u':';
    text += twoDigits(seconds);
    if (final)
        text += u':' + twoDigits(ms);
    return text;
}

} // namespace sqltools
