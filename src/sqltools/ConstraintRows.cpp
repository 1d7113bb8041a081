// The rows of the Constraints page, from the constraint query's rows (one per constraint column).
#include "sqltools/ConstraintRows.h"

namespace sqltools {

std::vector<QStringList> constraintRows(const std::vector<ConstraintColumnRow>& rows) {
    std::vector<QStringList> written;
    int primaryRow = -1;
    QString primaryName;
    for (const ConstraintColumnRow& row : rows) {
        if (row.type == QLatin1String("P")) {
            // primaryRow points at the last primary-key row written, so later rows of the same key
            // join it even after other rows in between: (PK_A, ID) then (PK_A, NR) give one row
            // with "ID,NR".
            if (primaryRow >= 0 && primaryName == row.name) {
                written[static_cast<std::size_t>(primaryRow)][1] += QLatin1Char(',') + row.columnName;
                continue;
            }
            primaryRow = static_cast<int>(written.size());
            primaryName = row.name;
            written.push_back({row.name, row.columnName, QStringLiteral("PK"), row.status});
        } else if (row.type == QLatin1String("C")) {
            // A check constraint shows its condition in place of columns.
            written.push_back({row.name, row.searchCondition, QStringLiteral("Cons."), row.status});
        } else {
            // "R" is shown as "Ref."; every other type, such as "U", keeps its letter.
            const QString type = row.type == QLatin1String("R") ? QStringLiteral("Ref.") : row.type;
            written.push_back({row.name, row.rConstraintName + QStringLiteral("  -  ") + row.columnName, type, row.status});
        }
    }
    return written;
}

} // namespace sqltools
