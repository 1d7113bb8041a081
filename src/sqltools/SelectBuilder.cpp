// Writes a SELECT statement from the ticked columns of a table and the filters typed for them.
#include "sqltools/SelectBuilder.h"

#include "access/OracleName.h"
#include "sqltools/DictionaryRead.h"

namespace sqltools {

namespace {

// Only trailing whitespace is removed; leading characters stay.
QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// A column in the select list: a plain name in lower case, a name that needs quotes as it is.
QString listedColumn(const QString& name) {
    // A name that readableName returns quoted is kept as it is, since lower-casing a quoted
    // identifier would name a different column; other names are lower-cased.
    const QString readable = dbaccess::readableName(rightTrimmed(name));
    return readable.startsWith(u'"') ? readable : readable.toLower();
}

} // namespace

QString SelectBuilder::condition(const SelectColumn& column) {
    const QString& filter = column.filter;
    if (filter.isEmpty())
        return {};
    QString op;
    // A filter with its own operator gets none added. Examples: ">10" keeps its operator, "AB%"
    // gets " like " and "10" gets "=".
    if (!filter.contains(u'>') && !filter.contains(u'<') && !filter.contains(u'=')) {
        op = filter.contains(u'%') ? QStringLiteral(" like ") : QStringLiteral("=");
    }
    const QString type = column.dataType.toUpper();
    const QString name = dbaccess::readableName(column.name);
    // Any type containing CHAR counts as text. Without an operator, the filter is quoted; with
    // one, the filter text follows the name unquoted.
    if (type.contains(QStringLiteral("CHAR")))
        return op.isEmpty() ? name + filter : name + op + sqlQuoted(filter);
    // A DATE is compared as its DD.MM.YYYY text. Example: "%.05.%" gives
    // to_char(name,'DD.MM.YYYY') like '%.05.%'.
    if (type == QStringLiteral("DATE"))
        return QStringLiteral("to_char(") + name + QStringLiteral(",'DD.MM.YYYY')") + op + sqlQuoted(filter);
    // Other types take the filter unquoted. Example: "SAL" with ">10" gives "SAL>10".
    return name + op + filter;
}

QStringList SelectBuilder::build(const QString& owner, const QString& table, const QList<SelectColumn>& columns,
                                 bool live) {
    QString where;
    QStringList lines;
    QString line;
    bool anyShown = false;
    for (const SelectColumn& column : columns) {
        const QString cond = condition(column);
        // Conditions come from every column with a filter, shown or not.
        if (!cond.isEmpty())
            where += (where.isEmpty() ? QStringLiteral("where ") : QStringLiteral(" and ")) + cond;
        if (!column.shown)
            continue;
        const QString item = (anyShown ? QStringLiteral(",") : QString()) + (live ? QStringLiteral("xxx.") : QString())
                             + listedColumn(column.name);
        anyShown = true;
        // A line is closed before an item that would push it past kLineWidth. An item is never
        // split, so a single long item still forms a line of its own.
        if (!line.isEmpty() && line.size() + item.size() > kLineWidth) {
            lines << line;
            line.clear();
        }
        line += item;
    }
    // In live form with no column ticked, the list is "xxx.*,rowid"; otherwise ",rowid" ends the
    // last line.
    if (live)
        line += anyShown ? QStringLiteral(",rowid") : QStringLiteral("xxx.*,rowid");
    else if (!anyShown)
        line = QStringLiteral("*");
    lines << line;

    QStringList statement{QStringLiteral("select ")};
    statement << lines;
    statement << QStringLiteral(" from ") + dbaccess::readableName(owner) + u'.' + dbaccess::readableName(table)
                     + (live ? QStringLiteral(" xxx") : QString());
    if (!where.isEmpty())
        statement << where;
    return statement;
}

} // namespace sqltools
