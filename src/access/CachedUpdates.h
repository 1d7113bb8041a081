// Applies or cancels the cached updates of several data sets of one session in one call.
#pragma once

#include <vector>

namespace dbaccess {

class DataSet;
class Session;

class CachedUpdates {
public:
    // Writes the pending changes of every data set, in the order given (deletions first within
    // each), under one savepoint: when any write fails, what the others wrote is undone, every
    // change stays cached and the error is thrown. With `commit` the session commits afterwards.
    // Every data set must work on `session`.
    static void apply(Session& session, const std::vector<DataSet*>& dataSets, bool commit);
    // Drops the pending changes of every data set (see DataSet::cancelUpdates).
    static void cancel(const std::vector<DataSet*>& dataSets);
};

} // namespace dbaccess
