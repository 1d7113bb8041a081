// The stored scripts of ORVI_UTIL.ORVI_EXS as the script window changes them: the status reset and the permanent deletes.
#include "deployment/ScriptStore.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/ScriptQueries.h"

namespace deployment {

namespace {

// The script name, and the owner when the change is restricted to one.
void bindScript(dbaccess::Query& query, const QString& script, const QString& owner) {
    // The script is always bound as :skripta, but :lastnik is declared only for a non-empty owner,
    // the same test the callers give the query builders, so each statement gets exactly the
    // variables its text was built with.
    query.declareVariable(QStringLiteral("skripta"), dbaccess::VariableType::String);
    query.setVariable(QStringLiteral("skripta"), script);
    if (!owner.isEmpty()) {
        query.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
        query.setVariable(QStringLiteral("lastnik"), owner);
    }
}

} // namespace

ScriptStore::ScriptStore(dbaccess::Session& session) : session_(session) {}

template <class Work>
qint64 ScriptStore::committed(Work work) {
    // Runs the work, then commits the session, so one transaction covers every execute the work
    // makes; a failure in any of them leaves nothing of this call committed.
    try {
        const qint64 rows = work();
        session_.commit();
        return rows;
    } catch (const dbaccess::OracleError&) {
        // A failed rollback is swallowed here so that the error rethrown below is the change's
        // own.
        try {
            session_.rollback();
        } catch (const dbaccess::OracleError&) {
            // The failure reported is the change's.
        }
        throw;
    }
}

qint64 ScriptStore::resetStatuses(const QString& script, const QString& owner) {
    return committed([&] {
        dbaccess::Query quDyn(session_);
        quDyn.setSqlText(queries::resetStatuses(!owner.isEmpty()));
        bindScript(quDyn, script, owner);
        quDyn.execute();
        return quDyn.rowsProcessed();
    });
}

qint64 ScriptStore::deleteScript(const QString& script, const QString& owner) {
    // A single script goes through the list path, so it gets the same statement and the same
    // single commit.
    return deleteScripts({script}, owner);
}

qint64 ScriptStore::deleteScripts(const QStringList& scripts, const QString& owner) {
    return committed([&] {
        qint64 rows = 0;
        dbaccess::Query quSql(session_);
        quSql.setSql(queries::deleteScript(!owner.isEmpty()));
        // An empty name only declares :skripta (and :lastnik) once; the loop then just sets
        // :skripta's value for each script. An empty list executes nothing, still commits, and
        // returns 0.
        bindScript(quSql, QString(), owner);
        for (const QString& script : scripts) {
            quSql.setVariable(QStringLiteral("skripta"), script);
            quSql.execute();
            // Counts add up over the scripts: scripts of 3 and 5 rows return 8.
            rows += quSql.rowsProcessed();
        }
        return rows;
    });
}

qint64 ScriptStore::deleteRows(const QStringList& rowids) {
    return committed([&] {
        qint64 rows = 0;
        dbaccess::Query quSql(session_);
        quSql.setSqlText(queries::deleteRow());
        // :rid is declared once with the ROWID type; the loop only changes its value.
        quSql.declareVariable(QStringLiteral("rid"), dbaccess::VariableType::Rowid);
        for (const QString& rowid : rowids) {
            quSql.setVariable(QStringLiteral("rid"), rowid);
            quSql.execute();
            rows += quSql.rowsProcessed();
        }
        return rows;
    });
}

} // namespace deployment
