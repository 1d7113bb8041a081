// Numeric date patterns written without the locale.
#include "access/DateText.h"

#include <optional>

namespace dbaccess {

namespace {

// Writes `value` with at least `digits` digits at `out`; returns the position after it.
char16_t* writeNumber(char16_t* out, int value, qsizetype digits) {
    char16_t text[4];
    qsizetype length = 0;
    do {
        text[length++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && length < 4);
    while (length < digits)
        text[length++] = u'0';
    while (length > 0)
        *out++ = text[--length];
    return out;
}

std::optional<QString> numericText(const QDateTime& dateTime, QStringView format) {
    if (!dateTime.isValid() || format.isEmpty())
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    dateTime.date().getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return std::nullopt;
    const QTime time = dateTime.time();
    // No pattern writes more than twice its own length ("d" can be "31").
    QString text(format.size() * 2, Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter) {
            // Quotes make literal text, and a letter outside ASCII may be a pattern some day.
            if (c == u'\'' || c >= 0x80)
                return std::nullopt;
            *out++ = c;
            ++i;
            continue;
        }
        qsizetype repeat = 1;
        while (i + repeat < format.size() && format[i + repeat].unicode() == c)
            ++repeat;
        i += repeat;
        if (c == u'y') {
            if (repeat != 2 && repeat != 4)
                return std::nullopt;
            out = writeNumber(out, repeat == 4 ? year : year % 100, repeat);
            continue;
        }
        if (repeat > 2)
            return std::nullopt;
        switch (c) {
        case u'd': out = writeNumber(out, day, repeat); break;
        case u'M': out = writeNumber(out, month, repeat); break;
        case u'h':
        case u'H': out = writeNumber(out, time.hour(), repeat); break;
        case u'm': out = writeNumber(out, time.minute(), repeat); break;
        case u's': out = writeNumber(out, time.second(), repeat); break;
        default: return std::nullopt;
        }
    }
    text.truncate(out - start);
    return text;
}

} // namespace

QString DateText::format(const QDateTime& dateTime, QStringView format) {
    if (std::optional<QString> text = numericText(dateTime, format))
        return *std::move(text);
    return dateTime.toString(format);
}

} // namespace dbaccess
