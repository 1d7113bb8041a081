// Drops a list of indexes of one owner, one after another, stopping at the first failure.
#include "sqltools/IndexDrops.h"

#include "access/Query.h"

#include <QRegularExpression>

namespace sqltools {

QString IndexDrops::dropStatement(const QString& owner, const QString& index) {
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
    QString name = index;
    if (!plain.match(index).hasMatch())
        name = u'"' + QString(index).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return QStringLiteral("drop index ") + owner + u'.' + name;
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
