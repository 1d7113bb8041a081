// The data sets and statements of one worksheet, all on the session it works on.
#include "sqltools/WorkSheetStatements.h"

#include "sqltools/WorkSheetQueries.h"

namespace sqltools {

// Every member is built on the one session; session_ keeps it for the tasks that run further
// statements or commit there.
WorkSheetStatements::WorkSheetStatements(dbaccess::Session& session)
    : quDynWork(session),
      quDynQuery(session),
      quTmp(session),
      quGetTime(session),
      quError(session),
      quSesStat(session),
      quSid(session),
      quExplain(session),
      quHistory(session),
      quPutInHistory(session),
      quUpdateHist(session),
      quDeleteHistory(session),
      quObjekti(session),
      quPackages(session),
      quInOut(session),
      quTables(session),
      quTabCol(session),
      session_(session) {
    // The grid's result: a page of 100 rows at a time, no row locks of its own, and a row
    // written by Commit is read again for its defaults and triggers.
    quDynWork.setReadBuffer(100);
    quDynWork.setLockingMode(dbaccess::LockingMode::None);
    quDynWork.setQueryAllRecords(false);
    quDynWork.setRefreshAfterPost(true);

    quGetTime.setSqlText(queries::serverTime());
    quSesStat.setSqlText(queries::sessionStatistics());
    // :sid is an Integer variable, to be set before each open.
    quSesStat.declareVariable(QStringLiteral("sid"), dbaccess::VariableType::Integer);
    quSid.setSql(queries::sessionId());
    // A read buffer of 1000 rows, ten times the grid's page.
    quError.setReadBuffer(1000);
    quExplain.setSql(queries::planSteps());
    // The plan's lines are only read.
    quExplain.setReadOnly(true);
    quHistory.setSql(queries::historyPage());
    quHistory.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
    quHistory.setReadOnly(true);
    // The three history writers are Query objects and stay writable; only the block of
    // putInHistory commits by itself.
    quPutInHistory.setSql(queries::putInHistory());
    quPutInHistory.declareVariable(QStringLiteral("niz"), dbaccess::VariableType::String);
    quUpdateHist.setSql(queries::updateHistory());
    quUpdateHist.declareVariable(QStringLiteral("ukaz"), dbaccess::VariableType::String);
    quUpdateHist.declareVariable(QStringLiteral("zapst"), dbaccess::VariableType::Integer);
    quDeleteHistory.setSql(queries::deleteFromHistory());
    quDeleteHistory.declareVariable(QStringLiteral("zapUkaz"), dbaccess::VariableType::Integer);

    // prepare declares every name as a String variable, :pack included, and makes the data set
    // read-only.
    const auto prepare = [](dbaccess::DataSet& dataSet, const QStringList& sql, std::initializer_list<const char*> names) {
        dataSet.setSql(sql);
        dataSet.setReadOnly(true);
        for (const char* name : names)
            dataSet.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    };
    prepare(quObjekti, queries::storedObjects(), {"upor", "objekt"});
    prepare(quPackages, queries::packageMembers(), {"upor", "objekt"});
    // :pack takes 'A' to mean any package, as callArguments expects.
    prepare(quInOut, queries::callArguments(), {"objekt", "upor", "pack"});
    prepare(quTables, queries::ownerTables(), {"upor", "tabela"});
    prepare(quTabCol, queries::tableColumns(), {"upor", "tabela"});
}

} // namespace sqltools
