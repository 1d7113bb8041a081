// Drops a list of indexes of one owner, one after another, stopping at the first failure.
#include "sqltools/IndexDrops.h"

#include "access/OracleName.h"
#include "access/Query.h"

namespace sqltools {

QString IndexDrops::dropStatement(const QString& owner, const QString& index) {
    return QStringLiteral("drop index ") + dbaccess::quotedName(owner, index);
}

std::optional<IndexDropFailure> IndexDrops::dropAll(dbaccess::Session& session, const QString& owner,
                                                    const QStringList& indexes) {
    dbaccess::Query drop(session);
    for (const QString& index : indexes) {
        try {
            drop.setSqlText(dropStatement(owner, index));
            drop.execute();
        } catch (const dbaccess::OracleError& error) {
            return IndexDropFailure{index, error};
        }
    }
    return std::nullopt;
}

} // namespace sqltools
