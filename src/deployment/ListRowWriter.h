// Writes fields of one record of the script window's statement list back into its row.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace dbaccess {
class DataSet;
}

namespace deployment {

// Puts record `row` of `list` into edit mode (which locks the row at once, ORA-00054 when another
// session holds it), sets the fields and posts, which commits. Throws OracleError when the row
// cannot be locked or written; the record is then left as it was.
void writeListRow(dbaccess::DataSet& list, int row, const QList<QPair<QString, QVariant>>& fields);

} // namespace deployment
