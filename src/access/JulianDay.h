// The one conversion between the QDateTime the windows use and the Julian day the embedded database stores.
#pragma once

#include <QDateTime>
#include <QHash>

namespace dbaccess {

class JulianDay {
public:
    // The Julian day as SQLite's julianday() counts it (midnight of 1970-01-01 is 2440587.5).
    // The date and time are taken as written, whatever the time zone: an Oracle DATE has none.
    static double fromDateTime(const QDateTime& dateTime);
    // Back to a QDateTime, to the whole second, as an Oracle DATE holds it.
    static QDateTime toDateTime(double julianDay);

    // The day (as QDate counts it) and the second of that day a Julian day falls on.
    struct Second {
        qint64 day = 0;
        int second = -1;
        bool operator==(const Second&) const = default;
    };
    static Second secondOf(double julianDay);
    static QDateTime toDateTime(Second second);
};

// The DATE values of one column of fetched rows as QDateTimes. Building a local QDateTime asks the
// C library for the time zone's rules every time, and with TZ unset it reads the zone file again;
// the rows of a log or a report hold one value many times over, often one row after another and
// often a few days' values in turn, so each value built is kept and copied when it comes again.
class JulianDayColumn {
public:
    QDateTime toDateTime(double julianDay);

private:
    // Enough for the days of a year at several times each; a column of ever new values starts
    // again instead of growing.
    static constexpr qsizetype kKept = 4096;

    JulianDay::Second second_;
    QDateTime dateTime_;
    QHash<qint64, QDateTime> built_;   // by second since QDate's day zero
};

} // namespace dbaccess
