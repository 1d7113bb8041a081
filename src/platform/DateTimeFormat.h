// The program's date and time format, written with the class library's tokens, used to show dates and to read them back.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace platform {

// Tokens (letters without regard to case): d dd (day), ddd dddd (day names), m mm (month, or
// minutes right after an hour), mmm mmmm (month names), yy yyyy, h hh, n nn, s ss, z zzz,
// am/pm a/p ampm (twelve-hour clock for the hour before), '/' and ':' (the separators), text in
// quotes; every other character stands for itself. ddddd or c inside a pattern stand for the short
// date pattern (and c for the time as well).
class DateTimeFormat {
public:
    // dd.mm.yyyy and hh:nn:ss, separators '/' and ':' (so that they print as themselves),
    // English day and month names.
    DateTimeFormat() = default;
    DateTimeFormat(QString shortDatePattern, QString timePattern);

    const QString& shortDatePattern() const { return shortDatePattern_; }
    const QString& timePattern() const { return timePattern_; }
    void setShortDatePattern(const QString& pattern) { shortDatePattern_ = pattern; }
    void setTimePattern(const QString& pattern) { timePattern_ = pattern; }

    QChar dateSeparator() const { return dateSeparator_; }
    QChar timeSeparator() const { return timeSeparator_; }
    void setSeparators(QChar date, QChar time);

    // Day and month names come from this locale.
    void setNames(const QLocale& locale) { names_ = locale; }

    QString format(const QString& pattern, const QDateTime& value) const;
    // The short date pattern.
    QString formatDate(const QDate& date) const;
    // The short date pattern, then a blank and the time pattern unless the time is midnight.
    QString formatDateTime(const QDateTime& value) const;

    // Reads text written in `pattern`. Numbers may have fewer digits than the pattern shows
    // ("1.1.2011" for dd.mm.yyyy); a two-digit year falls within 50 years of `today`'s year, and
    // text without a year takes `today`'s; text that ends before the time part reads as midnight.
    std::optional<QDateTime> parse(const QString& pattern, const QString& text,
                                   const QDate& today = QDate::currentDate()) const;
    std::optional<QDate> parseDate(const QString& text, const QDate& today = QDate::currentDate()) const;
    // The short date pattern followed by the time pattern.
    std::optional<QDateTime> parseDateTime(const QString& text, const QDate& today = QDate::currentDate()) const;

private:
    QString shortDatePattern_ = QStringLiteral("dd.mm.yyyy");
    QString timePattern_ = QStringLiteral("hh:nn:ss");
    QChar dateSeparator_ = u'/';
    QChar timeSeparator_ = u':';
    QLocale names_ = QLocale::c();
};

} // namespace platform
