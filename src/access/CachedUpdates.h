// Applies or cancels the cached updates of several data sets of one session in one call.
#pragma once

#include "access/PendingUpdates.h"

#include <utility>
#include <vector>

namespace dbaccess {

class DataSet;
class Session;

// apply() in three steps, for a window that has a worker make the statements: take() on the
// thread that uses the data sets copies what they have pending; write() needs nothing of them and
// runs on any thread; finish(), back on their thread after write() succeeded, marks it written.
class CachedUpdates {
public:
    // Writes the pending changes of every data set, in the order given (deletions first within
    // each), under one savepoint: when any write fails, what the others wrote is undone, every
    // change stays cached and the error is thrown. With `commit` the session commits afterwards.
    // Every data set must work on `session`.
    static void apply(Session& session, const std::vector<DataSet*>& dataSets, bool commit);
    // Drops the pending changes of every data set (see DataSet::cancelUpdates).
    static void cancel(const std::vector<DataSet*>& dataSets);

    // Throws OracleError (code 0) for a data set of another session.
    static CachedUpdates take(Session& session, const std::vector<DataSet*>& dataSets, bool commit);
    // The savepoint, the writes, the commit; on a failed write the savepoint is rolled back to
    // and the error thrown.
    void write();
    // The data sets must still be there.
    void finish();

private:
    // What one data set has pending, copied; and marking it written in the data set.
    static PendingUpdates takeFrom(DataSet& dataSet);
    static void finishIn(DataSet& dataSet, const PendingUpdates& taken);

    CachedUpdates(Session& session, bool commit) : session_(&session), commit_(commit) {}

    Session* session_;
    bool commit_;
    std::vector<std::pair<DataSet*, PendingUpdates>> parts_;
};

} // namespace dbaccess
