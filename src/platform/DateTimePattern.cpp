// The parts of a date-and-time pattern written with the class library's tokens (dd.mm.yyyy hh:nn:ss).
#include "platform/DateTimePattern.h"

namespace platform {

namespace {

using Kind = DateTimeToken::Kind;

// The length, at least 1, of the run of the letter at `i`, without regard to case. At 0 of
// "dDd.mm" it is 3.
qsizetype runLength(const QString& p, qsizetype i) {
    const QChar c = p.at(i).toLower();
    qsizetype j = i;
    while (j < p.size() && p.at(j).toLower() == c)
        ++j;
    return j - i;
}

// The mid is cut off at the end of the pattern, so a specifier that runs past the end never
// matches.
bool startsWithAt(const QString& p, qsizetype i, QLatin1String what) {
    return p.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// The length of the am/pm specifier at `i`, or 0.
qsizetype amPmLength(const QString& p, qsizetype i) {
    // These are checked before the letter runs. Otherwise the "m" of "am/pm" would be read as a
    // month and its slash as a date separator.
    for (QLatin1String spec : {QLatin1String("am/pm"), QLatin1String("a/p"), QLatin1String("ampm")})
        if (startsWithAt(p, i, spec))
            return spec.size();
    return 0;
}

// Neighbouring literal text is merged into one token. A quoted "x" followed by "y" gives one
// Literal "xy".
void appendLiteral(std::vector<DateTimeToken>& tokens, const QString& text) {
    if (!tokens.empty() && tokens.back().kind == Kind::Literal)
        tokens.back().text += text;
    else
        tokens.push_back({Kind::Literal, 1, text, false});
}

// `depth` keeps the short-date and time expansions to one level. Inside an expanded pattern, c and
// t stand for themselves, and a run of five or more d's adds no token.
void tokenize(const QString& p, const QString& datePattern, const QString& timePattern,
              std::vector<DateTimeToken>& tokens, int depth) {
    bool afterHour = false; // the last letter token was an hour, so m means minutes
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p.at(i);
        const QChar lc = c.toLower();
        // Text up to the next quote of the same kind is literal. An unclosed quote takes the rest
        // of the pattern.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = p.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            appendLiteral(tokens, p.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (const qsizetype n = amPmLength(p, i)) {
            tokens.push_back({Kind::AmPm, 1, p.mid(i, n), false});
            i += n;
            afterHour = false;
            continue;
        }
        {
            const qsizetype n = runLength(p, i);
            // A run of two or more letters means a padded field, and the whole run is consumed.
            // "hhh" is one padded hour.
            const int width = n >= 2 ? 2 : 1;
            bool letterToken = true;
            if (lc == u'd') {
                if (n >= 5 && depth == 0)
                    tokenize(datePattern, datePattern, timePattern, tokens, depth + 1);
                else if (n == 4)
                    tokens.push_back({Kind::DayLongName, 4, {}, false});
                else if (n == 3)
                    tokens.push_back({Kind::DayShortName, 3, {}, false});
                else if (n <= 2)
                    tokens.push_back({Kind::Day, width, {}, false});
            } else if (lc == u'm') {
                // afterHour survives separators and literals, so the "mm" of "hh:mm" is minutes.
                // Any letter token in between clears it: in "hh:nn:mm", the last "mm" is a month.
                if (afterHour && n <= 2)
                    tokens.push_back({Kind::Minute, width, {}, false});
                else if (n >= 4)
                    tokens.push_back({Kind::MonthLongName, 4, {}, false});
                else if (n == 3)
                    tokens.push_back({Kind::MonthShortName, 3, {}, false});
                else
                    tokens.push_back({Kind::Month, width, {}, false});
            } else if (lc == u'y') {
                tokens.push_back({Kind::Year, n <= 2 ? 2 : 4, {}, false});
            } else if (lc == u'h') {
                tokens.push_back({Kind::Hour, width, {}, false});
            } else if (lc == u'n') {
                tokens.push_back({Kind::Minute, width, {}, false});
            } else if (lc == u's') {
                tokens.push_back({Kind::Second, width, {}, false});
            } else if (lc == u'z') {
                // "zz" counts as unpadded like "z"; three or more z's give a three-digit field.
                tokens.push_back({Kind::Millisecond, n >= 3 ? 3 : 1, {}, false});
            } else if (lc == u'c' && depth == 0) {
                // Unlike `formatDateTime`, c always adds the time part, even at midnight.
                tokenize(datePattern, datePattern, timePattern, tokens, depth + 1);
                appendLiteral(tokens, QStringLiteral(" "));
                tokenize(timePattern, datePattern, timePattern, tokens, depth + 1);
            } else if (lc == u't' && depth == 0) {
                tokenize(timePattern, datePattern, timePattern, tokens, depth + 1);
            } else {
                letterToken = false;
            }
            if (letterToken) {
                afterHour = lc == u'h';
                i += n;
                continue;
            }
        }
        // Separators are tokens of their own, so format and parse use the configured characters.
        // With '-' as the date separator, "dd/mm" shows "01-02".
        if (c == u'/')
            tokens.push_back({Kind::DateSeparator, 1, {}, false});
        else if (c == u':')
            tokens.push_back({Kind::TimeSeparator, 1, {}, false});
        else
            appendLiteral(tokens, QString(c));
        ++i;
    }
}

} // namespace

std::vector<DateTimeToken> DateTimePattern::parse(const QString& pattern, const QString& shortDatePattern,
                                                  const QString& timePattern) {
    std::vector<DateTimeToken> tokens;
    tokenize(pattern, shortDatePattern, timePattern, tokens, 0);
    // An hour is on the twelve-hour clock when an am/pm specifier follows it before the next hour.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::Hour)
            continue;
        for (std::size_t j = i + 1; j < tokens.size() && tokens[j].kind != Kind::Hour; ++j)
            if (tokens[j].kind == Kind::AmPm)
                tokens[i].twelveHour = true;
    }
    return tokens;
}

} // namespace platform
