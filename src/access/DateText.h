// Dates written as text in a QDateTime format, as fields show them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace dbaccess {

// The same text as QDateTime::toString(format) gives. A field's date is written for every value
// of a report or an export, and QDateTime::toString goes through the locale and the calendar for
// each one: the numeric patterns the date formats use (d, dd, M, MM, yy, yyyy, h, hh, H, HH, m,
// mm, s, ss, with anything but letters and quotes between) are written here directly, and every
// other format is left to QDateTime.
class DateText {
public:
    static QString format(const QDateTime& dateTime, QStringView format);
};

} // namespace dbaccess
