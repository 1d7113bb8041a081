// The stored scripts of ORVI_UTIL.ORVI_EXS as the script window changes them: the status reset and the permanent deletes.
#pragma once

#include <QString>
#include <QStringList>

namespace dbaccess {
class Session;
}

namespace deployment {

// Every change is committed at once on the main session, as the window's other writes are; on a
// failure it is rolled back whole and the error (OracleError) goes to the caller. An empty owner
// means every owner's rows; a non-empty one restricts the change to that owner's rows (a server
// that hosts several installations).
class ScriptStore {
public:
    explicit ScriptStore(dbaccess::Session& session);

    // Every row of the script back to "N" with no error text; returns how many rows.
    qint64 resetStatuses(const QString& script, const QString& owner);
    // The whole script; returns how many rows went.
    qint64 deleteScript(const QString& script, const QString& owner);
    // Several whole scripts in one transaction.
    qint64 deleteScripts(const QStringList& scripts, const QString& owner);
    // The rows named by their ROWIDs, in one transaction.
    qint64 deleteRows(const QStringList& rowids);

private:
    template <class Work>
    qint64 committed(Work work);

    dbaccess::Session& session_;
};

} // namespace deployment
