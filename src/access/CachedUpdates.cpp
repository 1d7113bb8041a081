// Applying cached updates of several data sets under one savepoint.
#include "access/CachedUpdates.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"

namespace dbaccess {

namespace {

void run(Session& session, const QString& sql) {
    Query query(session);
    query.setSqlText(sql);
    query.execute();
}

} // namespace

void CachedUpdates::apply(Session& session, const std::vector<DataSet*>& dataSets, bool commit) {
    for (DataSet* dataSet : dataSets)
        if (dataSet && &dataSet->session() != &session)
            throw OracleError(0, QStringLiteral("Cached updates of a data set of another session"));
    std::vector<std::vector<std::pair<int, QString>>> inserted(dataSets.size());
    run(session, QStringLiteral("savepoint kv_apply_updates"));
    try {
        for (std::size_t i = 0; i < dataSets.size(); ++i)
            if (dataSets[i])
                dataSets[i]->writePendingUpdates(inserted[i]);
    } catch (const OracleError&) {
        run(session, QStringLiteral("rollback to savepoint kv_apply_updates"));
        throw;
    }
    if (commit)
        session.commit();
    for (std::size_t i = 0; i < dataSets.size(); ++i)
        if (dataSets[i])
            dataSets[i]->forgetPendingUpdates(inserted[i]);
}

void CachedUpdates::cancel(const std::vector<DataSet*>& dataSets) {
    for (DataSet* dataSet : dataSets)
        if (dataSet)
            dataSet->cancelUpdates();
}

} // namespace dbaccess
