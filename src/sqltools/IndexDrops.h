// Drops a list of indexes of one owner, one after another, stopping at the first failure.
#pragma once

#include "access/OracleError.h"

#include <QStringList>

#include <optional>

namespace dbaccess {
class Session;
}

namespace sqltools {

struct IndexDropFailure {
    QString index;
    dbaccess::OracleError error;
};

class IndexDrops {
public:
    // "drop index "OWNER"."NAME"", the names as the dictionary holds them, quoted so that they
    // name that index and no other.
    static QString dropStatement(const QString& owner, const QString& index);
    // The indexes before a failure stay dropped.
    static std::optional<IndexDropFailure> dropAll(dbaccess::Session& session, const QString& owner,
                                                   const QStringList& indexes);
};

} // namespace sqltools
