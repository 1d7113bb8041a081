// The query of the rows that keep a disabled foreign key from being enabled.
#include "maintenance/DisabledReferenceQuery.h"

#include <algorithm>

namespace maintenance {

QString DisabledReferenceQuery::build(const DisabledKey& key) {
    if (key.referencedTable.isEmpty() || key.columns.isEmpty())
        return {};
    QString query = QStringLiteral("select * from ") + key.owner + u'.' + key.table + QStringLiteral(" tbl  where ");
    for (const QString& column : key.columns)
        query += column + QStringLiteral("  is not null and ");
    query += QStringLiteral("not exists   (select * from ") + key.referencedOwner + u'.' + key.referencedTable +
             QStringLiteral(" where");
    const qsizetype pairs = std::min(key.columns.size(), key.referencedColumns.size());
    for (qsizetype i = 0; i < pairs; ++i)
        query += (i == 0 ? QStringLiteral(" ") : QStringLiteral(" and ")) + key.referencedColumns[i] +
                 QStringLiteral("=tbl.") + key.columns[i];
    return query + u')';
}

} // namespace maintenance
