// The query of the D A T A page: the ticked columns of the current table, with the row id, and the filter.
#include "sqltools/DataQueryBuilder.h"

#include "access/OracleName.h"

namespace sqltools {

// Without a link the table gets the alias XX and each column is written XX."NAME" followed by a
// blank, with ROWID added last; through a link the names are joined by bare commas and the table
// is followed only by "@" and the link in upper case.
QString DataQueryBuilder::query(const QString& owner, const QString& table, const QString& link,
                                const QStringList& ticked) {
    using dbaccess::quotedName;
    QString columns;
    QString alias;
    QString suffix;
    if (link.isEmpty()) {
        if (ticked.isEmpty()) {
            columns = QStringLiteral("XX.*,ROWID");
        } else {
            for (int i = 0; i < ticked.size(); ++i) {
                if (i > 0)
                    columns += QLatin1Char(',');
                columns += QStringLiteral("XX.") + quotedName(ticked[i]) + QLatin1Char(' ');
                // After every seventh column a CR LF follows the blank, so the next comma opens
                // the new line; with seven ticked columns the text ends XX."G" CR LF,ROWID.
                if ((i + 1) % 7 == 0)
                    columns += QStringLiteral("\r\n");
            }
            columns += QStringLiteral(",ROWID");
        }
        alias = QStringLiteral(" XX");
    } else {
        if (ticked.isEmpty()) {
            columns = QStringLiteral("*");
        } else {
            QStringList quoted;
            for (const QString& column : ticked)
                quoted << quotedName(column);
            columns = quoted.join(QLatin1Char(','));
        }
        // The link is upper-cased before "@" is added; the branch sets no alias, and ROWID is
        // never added.
        suffix = QLatin1Char('@') + link.toUpper();
    }
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + quotedName(owner, table) + suffix + alias;
}

bool DataQueryBuilder::setQuery(const QString& query) {
    // Identical text leaves query_ untouched and reports no change; the filter is never touched
    // here.
    if (query == query_)
        return false;
    query_ = query;
    return true;
}

QString DataQueryBuilder::sql() const {
    // A query Q with filter "WHERE A=1" gives Q, a line feed and "WHERE A=1"; an empty filter
    // gives Q unchanged.
    return filter_.isEmpty() ? query_ : query_ + QLatin1Char('\n') + filter_;
}

} // namespace sqltools
