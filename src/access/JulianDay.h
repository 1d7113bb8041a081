// The one conversion between the QDateTime the windows use and the Julian day the embedded database stores.
#pragma once

#include <QDateTime>

namespace dbaccess {

class JulianDay {
public:
    // The Julian day as SQLite's julianday() counts it (midnight of 1970-01-01 is 2440587.5).
    // The date and time are taken as written, whatever the time zone: an Oracle DATE has none.
    static double fromDateTime(const QDateTime& dateTime);
    // Back to a QDateTime, to the whole second, as an Oracle DATE holds it.
    static QDateTime toDateTime(double julianDay);
};

} // namespace dbaccess
