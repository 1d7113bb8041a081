// The query of the rows that keep a disabled foreign key from being enabled.
#include "maintenance/DisabledReferenceQuery.h"

#include "access/OracleName.h"

#include <algorithm>

namespace maintenance {

QString DisabledReferenceQuery::build(const DisabledKey& key) {
    // With no referenced table or no key columns there is nothing to test, so the result is empty.
    if (key.referencedTable.isEmpty() || key.columns.isEmpty())
        return {};
    using dbaccess::quotedName;
    // For key columns A, B referencing X, Y, the shape is: select * from T tbl where A is not null
    // and B is not null and not exists (select * from R where X=tbl.A and Y=tbl.B).
    QString query = QStringLiteral("select * from ") + quotedName(key.owner, key.table) + QStringLiteral(" tbl  where ");
    for (const QString& column : key.columns)
        query += quotedName(column) + QStringLiteral("  is not null and ");
    query += QStringLiteral("not exists   (select * from ") + quotedName(key.referencedOwner, key.referencedTable) +
             QStringLiteral(" where");
    // Columns are paired only up to the shorter list, so extra columns on either side are left out
    // of the join.
    const qsizetype pairs = std::min(key.columns.size(), key.referencedColumns.size());
    for (qsizetype i = 0; i < pairs; ++i)
        query += (i == 0 ? QStringLiteral(" ") : QStringLiteral(" and ")) + quotedName(key.referencedColumns[i]) +
                 QStringLiteral("=tbl.") + quotedName(key.columns[i]);
    return query + u')';
}

} // namespace maintenance
