// The filter of the D A T A page: upper case outside quotes, and what a click on a column title adds.
#include "sqltools/DataFilter.h"

#include <QRegularExpression>

namespace sqltools {

QString upperOutsideQuotes(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
        } else {
            result += quoted ? c : c.toUpper();
        }
    }
    return result;
}

QString singleWhere(const QString& filter) {
    static const QRegularExpression doubled(QStringLiteral("^\\s*WHERE\\s+(?=WHERE\\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString result = filter;
    return result.remove(doubled);
}

TitleClick titleClick(const QString& filter, const QString& field) {
    const QString upper = filter.toUpper();
    const qsizetype orderBy = upper.indexOf(QLatin1String("ORDER BY"));
    const bool ordering = orderBy >= 0;
    QString part;
    if (ordering) {
        part = upper.mid(orderBy + 8);
    } else {
        const qsizetype where = upper.indexOf(QLatin1String("WHERE"));
        part = where >= 0 ? upper.mid(where + 5) : upper;
    }

    // Nothing joins the first name; a condition list that ends with AND wants only a blank.
    QString joiner;
    const QString trimmed = part.trimmed();
    if (trimmed.isEmpty())
        joiner.clear();
    else if (ordering)
        joiner = QStringLiteral(",");
    else if (trimmed.endsWith(QLatin1String(" AND")) || trimmed == QLatin1String("AND"))
        joiner = part.size() >= 2 && part.at(part.size() - 2) == QLatin1Char(' ') ? QString() : QStringLiteral(" ");
    else
        joiner = QStringLiteral(" AND ");

    const bool named = QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(field.toUpper())))
                           .match(part)
                           .hasMatch();
    if (named || filter.isEmpty())
        return {true, filter};
    return {false, filter + QLatin1Char(' ') + joiner + field + (ordering ? QString() : QStringLiteral("="))};
}

} // namespace sqltools
