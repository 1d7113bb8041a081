// The rows of the Constraints page, from the constraint query's rows (one per constraint column).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace sqltools {

struct ConstraintColumnRow {
    QString name;
    QString type;             // "C", "P", "R", "U", ...
    QString rConstraintName;
    QString searchCondition;
    QString status;
    QString columnName;
};

// Each written row holds: name, "Primary Key / Value", type, status. A primary key of several
// columns is one row listing them with ","; the rows must come in key order.
std::vector<QStringList> constraintRows(const std::vector<ConstraintColumnRow>& rows);

} // namespace sqltools
