// Reads a table's primary key, indexes, foreign keys, unique keys, check constraints and triggers, grouped as the constraint tree shows them.
#pragma once

#include <QStringList>

namespace dbaccess {
class Session;
}

namespace sqltools {

struct ConstraintGroups {
    QStringList primaryKey;
    QStringList indices;
    QStringList referential;
    QStringList unique;
    QStringList check;
    QStringList triggers;

    bool operator==(const ConstraintGroups&) const = default;
};

class ConstraintTree {
public:
    // Owner and table are exact names. Errors are thrown as OracleError.
    static ConstraintGroups read(dbaccess::Session& session, const QString& owner, const QString& table,
                                 const QString& dbl = QString());
};

} // namespace sqltools
