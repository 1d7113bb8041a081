// The data sets and statements of one worksheet, all on the session it works on.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"

namespace dbaccess {
class Session;
}

namespace sqltools {

// A worksheet's Connect moves its statements to its private session by making a new set there:
// every statement the window runs belongs to this list, so that none is left on the old session.
class WorkSheetStatements {
public:
    explicit WorkSheetStatements(dbaccess::Session& session);

    dbaccess::Session& session() const { return session_; }

    dbaccess::DataSet quDynWork;       // the result of a query, shown in the grid
    dbaccess::Query quDynQuery;        // any other statement
    dbaccess::DataSet quTmp;           // spare: history load, plan statements
    dbaccess::DataSet quGetTime;
    dbaccess::DataSet quError;         // compile-error probe
    dbaccess::DataSet quSesStat;
    dbaccess::DataSet quSid;
    dbaccess::DataSet quExplain;
    dbaccess::DataSet quHistory;
    dbaccess::Query quPutInHistory;
    dbaccess::Query quUpdateHist;
    dbaccess::Query quDeleteHistory;
    // The statement builders' dictionary reads.
    dbaccess::DataSet quObjekti;
    dbaccess::DataSet quPackages;
    dbaccess::DataSet quInOut;
    dbaccess::DataSet quTables;
    dbaccess::DataSet quTabCol;

private:
    dbaccess::Session& session_;
};

} // namespace sqltools
