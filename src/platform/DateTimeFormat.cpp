// The program's date and time format, written with the class library's tokens, used to show dates and to read them back.
#include "platform/DateTimeFormat.h"

#include "platform/DateTimePattern.h"

namespace platform {

namespace {

using Kind = DateTimeToken::Kind;

// Pads with leading zeros up to `width` but never cuts a longer number: padded(7, 2) gives "07",
// padded(2011, 2) gives "2011", and width 1 adds no zero.
QString padded(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

// The am/pm text in the case the specifier was written in: "am/pm" gives "am", "AM/PM" "AM".
QString amPmText(const QString& spec, bool afternoon) {
    // "ampm" in any case always gives upper-case AM or PM; the other two specifiers are split at
    // their slash, so "a/p" gives "a" before noon and "p" after.
    if (spec.compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0)
        return afternoon ? QStringLiteral("PM") : QStringLiteral("AM");
    const qsizetype slash = spec.indexOf(u'/');
    return afternoon ? spec.mid(slash + 1) : spec.left(slash);
}

// The kinds that `read` lets the text leave out at its end, so that a date without a time still
// reads.
bool isTimeField(Kind k) {
    return k == Kind::Hour || k == Kind::Minute || k == Kind::Second || k == Kind::Millisecond || k == Kind::AmPm
           || k == Kind::TimeSeparator;
}

// Reads text against the tokens of a pattern.
class Reader {
public:
    // The reader keeps references to the text and the locale, so it must not outlive them; `parse`
    // builds one per call and drops it at once.
    Reader(const QString& text, const QLocale& names, QChar dateSeparator, QChar timeSeparator)
        : text_(text), names_(names), dateSeparator_(dateSeparator), timeSeparator_(timeSeparator) {}

    // Two passes. Tokens are matched while text is left, and any token that fails rejects the
    // whole text. Then the tokens not reached may only be literals, the year, date separators or
    // time fields. With dd.mm.yyyy, "1.1" stops before the literal "." and the year, so it reads
    // as 1 January of today's year. "1" stops before the month and is refused.
    std::optional<QDateTime> read(const std::vector<DateTimeToken>& tokens, const QDate& today) {
        std::size_t t = 0;
        for (; t < tokens.size(); ++t) {
            if (atEnd())
                break;
            if (!readToken(tokens[t]))
                return std::nullopt;
        }
        // Text may stop before the year (it is then this year's) or before the time.
        for (; t < tokens.size(); ++t) {
            const Kind k = tokens[t].kind;
            if (k != Kind::Literal && k != Kind::Year && k != Kind::DateSeparator && !isTimeField(k))
                return std::nullopt;
        }
        // Blanks after the last token are allowed; any other character left over refuses the text.
        skipBlanks();
        if (!atEnd())
            return std::nullopt;
        return assemble(today);
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }

    void skipBlanks() {
        while (!atEnd() && text_.at(pos_).isSpace())
            ++pos_;
    }

    // Reads up to `maxDigits` digits after any blanks, so fewer digits are accepted. With dd,
    // "123" reads 12 and leaves "3" for the next token. The digit count is kept so the year can
    // tell a two-digit entry.
    std::optional<int> readNumber(int maxDigits) {
        skipBlanks();
        qsizetype start = pos_;
        while (!atEnd() && pos_ - start < maxDigits && text_.at(pos_).isDigit())
            ++pos_;
        if (pos_ == start)
            return std::nullopt;
        digitsRead_ = static_cast<int>(pos_ - start);
        return text_.mid(start, pos_ - start).toInt();
    }

    // The 1-based index of the longest name matching at the current position.
    std::optional<int> readName(bool month, QLocale::FormatType format) {
        skipBlanks();
        const int count = month ? 12 : 7;
        int best = 0;
        qsizetype bestLength = 0;
        for (int i = 1; i <= count; ++i) {
            const QString name = month ? names_.monthName(i, format) : names_.dayName(i, format);
            if (name.size() > bestLength && text_.mid(pos_, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                best = i;
                bestLength = name.size();
            }
        }
        if (best == 0)
            return std::nullopt;
        pos_ += bestLength;
        return best;
    }

    // A blank in the literal matches any run of blanks, including none. Each other character may
    // be preceded by blanks and is compared without regard to case, so the literal "." also
    // matches " .".
    bool readLiteral(const QString& literal) {
        for (QChar c : literal) {
            if (c.isSpace()) {
                skipBlanks();
                continue;
            }
            skipBlanks();
            if (atEnd() || text_.at(pos_).toLower() != c.toLower())
                return false;
            ++pos_;
        }
        return true;
    }

    bool readToken(const DateTimeToken& token) {
        switch (token.kind) {
        case Kind::Day: return store(day_, readNumber(2));
        case Kind::Month: return store(month_, readNumber(2));
        case Kind::MonthShortName: return store(month_, readName(true, QLocale::ShortFormat));
        case Kind::MonthLongName: return store(month_, readName(true, QLocale::LongFormat));
        // Day names are checked and consumed but not stored; the date comes only from day, month
        // and year.
        case Kind::DayShortName: return readName(false, QLocale::ShortFormat).has_value();
        case Kind::DayLongName: return readName(false, QLocale::LongFormat).has_value();
        // Up to four digits are read whatever the token's width, so "2011" is a full year even
        // under yy. Two or fewer digits read, such as "11" under yyyy, go through the century
        // window in `assemble`.
        case Kind::Year: {
            const bool ok = store(year_, readNumber(4));
            twoDigitYear_ = digitsRead_ <= 2;
            return ok;
        }
        case Kind::Hour:
            // Once any hour token of the pattern is on the twelve-hour clock, the hour read is
            // converted as one.
            twelveHour_ = twelveHour_ || token.twelveHour;
            return store(hour_, readNumber(2));
        case Kind::Minute: return store(minute_, readNumber(2));
        case Kind::Second: return store(second_, readNumber(2));
        case Kind::Millisecond: return store(millisecond_, readNumber(3));
        case Kind::AmPm: return readAmPm(token.text);
        // The configured separator characters are matched, not '/' and ':' as written in the
        // pattern.
        case Kind::DateSeparator: return readLiteral(QString(dateSeparator_));
        case Kind::TimeSeparator: return readLiteral(QString(timeSeparator_));
        case Kind::Literal: return readLiteral(token.text);
        }
        return false;
    }

    // PM is tried before AM. For "ampm" the texts are "PM"/"AM"; for "a/p" they are single
    // letters.
    bool readAmPm(const QString& spec) {
        skipBlanks();
        const QString am = amPmText(spec, false);
        const QString pm = amPmText(spec, true);
        if (text_.mid(pos_, pm.size()).compare(pm, Qt::CaseInsensitive) == 0) {
            afternoon_ = true;
            pos_ += pm.size();
            return true;
        }
        if (text_.mid(pos_, am.size()).compare(am, Qt::CaseInsensitive) == 0) {
            afternoon_ = false;
            pos_ += am.size();
            return true;
        }
        return false;
    }

    // The field takes the result even when nothing was read, and the return value says whether
    // something was.
    static bool store(std::optional<int>& field, std::optional<int> value) {
        field = value;
        return value.has_value();
    }

    // Missing fields default to month 1, day 1, and a zero time. The year defaults to today's.
    std::optional<QDateTime> assemble(const QDate& today) const {
        int year = year_.value_or(today.year());
        if (year_ && twoDigitYear_) {
            // Within 50 years of today, as the class library's two-digit-year window.
            const int pivot = today.year() - 50;
            year += pivot / 100 * 100;
            if (year < pivot)
                year += 100;
        }
        const QDate date(year, month_.value_or(1), day_.value_or(1));
        int hour = hour_.value_or(0);
        // Only 1..12 are accepted on the twelve-hour clock. 12 AM gives 0, 12 PM gives 12 and 3 PM
        // gives 15. If no am/pm text was read, the hour counts as morning.
        if (twelveHour_) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            hour = hour % 12 + (afternoon_ ? 12 : 0);
        }
        const QTime time(hour, minute_.value_or(0), second_.value_or(0), millisecond_.value_or(0));
        // Impossible values such as 31.02 or hour 25 make the constructors give invalid objects,
        // which refuse the text.
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        return QDateTime(date, time);
    }

    const QString& text_;
    const QLocale& names_;
    QChar dateSeparator_;
    QChar timeSeparator_;
    qsizetype pos_ = 0;
    int digitsRead_ = 0;
    std::optional<int> day_, month_, year_, hour_, minute_, second_, millisecond_;
    bool twoDigitYear_ = false;
    bool twelveHour_ = false;
    bool afternoon_ = false;
};

} // namespace

DateTimeFormat::DateTimeFormat(QString shortDatePattern, QString timePattern)
    : shortDatePattern_(std::move(shortDatePattern)), timePattern_(std::move(timePattern)) {}

void DateTimeFormat::setSeparators(QChar date, QChar time) {
    dateSeparator_ = date;
    timeSeparator_ = time;
}

// The pattern is tokenized again on every call, so setter changes to the short date and time
// patterns take effect at once. The yy token keeps the last two digits (2011 gives "11"). On the
// twelve-hour clock, hour 0 shows as 12 and hour 13 as 1.
QString DateTimeFormat::format(const QString& pattern, const QDateTime& value) const {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (const DateTimeToken& token : DateTimePattern::parse(pattern, shortDatePattern_, timePattern_)) {
        switch (token.kind) {
        case Kind::Day: out += padded(d.day(), token.width); break;
        case Kind::DayShortName: out += names_.dayName(d.dayOfWeek(), QLocale::ShortFormat); break;
        case Kind::DayLongName: out += names_.dayName(d.dayOfWeek(), QLocale::LongFormat); break;
        case Kind::Month: out += padded(d.month(), token.width); break;
        case Kind::MonthShortName: out += names_.monthName(d.month(), QLocale::ShortFormat); break;
        case Kind::MonthLongName: out += names_.monthName(d.month(), QLocale::LongFormat); break;
        case Kind::Year: out += token.width == 2 ? padded(d.year() % 100, 2) : padded(d.year(), 4); break;
        case Kind::Hour: {
            int hour = t.hour();
            if (token.twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += padded(hour, token.width);
            break;
        }
        case Kind::Minute: out += padded(t.minute(), token.width); break;
        case Kind::Second: out += padded(t.second(), token.width); break;
        case Kind::Millisecond: out += padded(t.msec(), token.width); break;
        case Kind::AmPm: out += amPmText(token.text, t.hour() >= 12); break;
        case Kind::DateSeparator: out += dateSeparator_; break;
        case Kind::TimeSeparator: out += timeSeparator_; break;
        case Kind::Literal: out += token.text; break;
        }
    }
    return out;
}

QString DateTimeFormat::formatDate(const QDate& date) const {
    return format(shortDatePattern_, QDateTime(date, QTime(0, 0)));
}

QString DateTimeFormat::formatDateTime(const QDateTime& value) const {
    QString text = format(shortDatePattern_, value);
    // Leaving out a midnight time is undone by `parseDateTime`, because text that ends before the
    // time part reads as midnight.
    if (value.time() != QTime(0, 0))
        text += u' ' + format(timePattern_, value);
    return text;
}

std::optional<QDateTime> DateTimeFormat::parse(const QString& pattern, const QString& text, const QDate& today) const {
    Reader reader(text, names_, dateSeparator_, timeSeparator_);
    return reader.read(DateTimePattern::parse(pattern, shortDatePattern_, timePattern_), today);
}

std::optional<QDate> DateTimeFormat::parseDate(const QString& text, const QDate& today) const {
    const auto value = parse(shortDatePattern_, text, today);
    // Any time the text carries is dropped.
    return value ? std::optional<QDate>(value->date()) : std::nullopt;
}

std::optional<QDateTime> DateTimeFormat::parseDateTime(const QString& text, const QDate& today) const {
    return parse(shortDatePattern_ + u' ' + timePattern_, text, today);
}

} // namespace platform
