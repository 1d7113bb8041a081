// Turns an Oracle date mask (DD.MM.YYYY HH24:MI:SS) into the same pattern in the class library's tokens.
#include "platform/OracleDateMask.h"

#include <array>

namespace platform {

namespace {

struct Element {
    const char* oracle;
    const char* padded;   // the pattern's token
    const char* unpadded; // the token under FM
};

// Longest first, so that MONTH wins over MON and MM, HH24 over HH.
constexpr std::array<Element, 17> kElements = {{
    {"MONTH", "mmmm", "mmmm"},
    {"HH24", "hh", "h"},
    {"HH12", "hh", "h"},
    {"YYYY", "yyyy", "yyyy"},
    {"RRRR", "yyyy", "yyyy"},
    {"A.M.", "am/pm", "am/pm"},
    {"P.M.", "am/pm", "am/pm"},
    {"MON", "mmm", "mmm"},
    {"DAY", "dddd", "dddd"},
    {"DY", "ddd", "ddd"},
    {"DD", "dd", "d"},
    {"MM", "mm", "m"},
    {"MI", "nn", "n"},
    {"SS", "ss", "s"},
    {"HH", "hh", "h"},
    {"YY", "yy", "yy"},
    {"RR", "yy", "yy"},
}};

bool isAmPm(const QString& oracle) {
    return oracle == QLatin1String("A.M.") || oracle == QLatin1String("P.M.");
}

bool hasMeridian(const QString& upperMask) {
    // Outside quoted text only.
    bool quoted = false;
    for (qsizetype i = 0; i < upperMask.size(); ++i) {
        if (upperMask.at(i) == u'"')
            quoted = !quoted;
        else if (!quoted)
            for (QLatin1String m : {QLatin1String("AM"), QLatin1String("PM"), QLatin1String("A.M."), QLatin1String("P.M.")})
                if (upperMask.mid(i, m.size()) == m)
                    return true;
    }
    return false;
}

} // namespace

OracleDateMask::Conversion OracleDateMask::convert(const QString& mask) {
    const QString upper = mask.toUpper();
    const bool meridian = hasMeridian(upper);
    QString pattern;
    bool fill = true;
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = upper.at(i);
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            if (end < 0)
                return {{}, QStringLiteral("unterminated quoted text in the date format")};
            pattern += mask.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            pattern += mask.at(i);
            ++i;
            continue;
        }
        if (upper.mid(i, 2) == QLatin1String("FM")) {
            fill = !fill;
            i += 2;
            continue;
        }
        if (upper.mid(i, 2) == QLatin1String("FX")) {
            i += 2;
            continue;
        }
        if (upper.mid(i, 2) == QLatin1String("AM") || upper.mid(i, 2) == QLatin1String("PM")) {
            // The case of the first letter decides, as Oracle prints "AM" for AM and "am" for am.
            pattern += mask.at(i).isLower() ? QStringLiteral("am/pm") : QStringLiteral("AM/PM");
            i += 2;
            continue;
        }
        bool matched = false;
        for (const Element& e : kElements) {
            const QString oracle = QString::fromLatin1(e.oracle);
            if (upper.mid(i, oracle.size()) != oracle)
                continue;
            // Oracle's HH is the twelve-hour clock, which the pattern can only show with am/pm.
            if ((oracle == QLatin1String("HH") || oracle == QLatin1String("HH12")) && !meridian)
                return {{}, QStringLiteral("the date format element %1 needs AM or PM in the same format").arg(oracle)};
            if (isAmPm(oracle))
                pattern += mask.at(i).isLower() ? QStringLiteral("am/pm") : QStringLiteral("AM/PM");
            else
                pattern += QString::fromLatin1(fill ? e.padded : e.unpadded);
            i += oracle.size();
            matched = true;
            break;
        }
        if (matched)
            continue;
        qsizetype end = i;
        while (end < upper.size() && upper.at(end).isLetterOrNumber())
            ++end;
        return {{}, QStringLiteral("the date format element %1 cannot be shown by the program").arg(mask.mid(i, end - i))};
    }
    return {pattern, {}};
}

} // namespace platform
