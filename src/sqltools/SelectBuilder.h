// Writes a SELECT statement from the ticked columns of a table and the filters typed for them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sqltools {

struct SelectColumn {
    QString name;
    QString dataType;
    QString filter;   // empty: no condition
    bool shown = false;
};

// A filter with ">", "<" or "=" is taken as written, one with "%" is matched with like, any other
// is compared with "=". Inside the quotes the builder writes, a quote is doubled; a CHAR filter
// without an operator is raw SQL after the column name. The live form selects through the alias
// xxx with the row id, so the result opens editable.
class SelectBuilder {
public:
    static constexpr int kLineWidth = 90;

    // The statement's lines: "select ", the column lines, the from line and the where line.
    static QStringList build(const QString& owner, const QString& table, const QList<SelectColumn>& columns, bool live);
    // The condition of one column; empty without a filter.
    static QString condition(const SelectColumn& column);
};

} // namespace sqltools
