// What a data set tells the objects that show or follow its records (grid models, detail links).
#pragma once

namespace dbaccess {

class DataSet;

// Calls come on the thread that uses the data set, right around the change they name, so that a
// model can announce the change to its views before and after it happens. Rows are record numbers
// counted from 0 over the records fetched so far.
class DataSetListener {
public:
    virtual ~DataSetListener() = default;

    // Open, close, refresh, the start and end of query by example: everything may differ.
    virtual void dataSetAboutToReset(DataSet&) {}
    virtual void dataSetReset(DataSet&) {}
    // Records first..last come in at `first` (fetched, inserted, a cancelled deletion restored).
    virtual void recordsAboutToBeInserted(DataSet&, int /*first*/, int /*last*/) {}
    virtual void recordsInserted(DataSet&) {}
    virtual void recordsAboutToBeRemoved(DataSet&, int /*first*/, int /*last*/) {}
    virtual void recordsRemoved(DataSet&) {}
    // The same records in another order (a sort); the current record stays the same record.
    virtual void recordsAboutToBeReordered(DataSet&) {}
    virtual void recordsReordered(DataSet&) {}
    // Values shown for the record changed (typed, posted, refreshed, cancelled).
    virtual void recordChanged(DataSet&, int /*row*/) {}
    // Another record became the current one (-1: none).
    virtual void currentChanged(DataSet&, int /*row*/) {}
    // Browse, edit, insert, query by example.
    virtual void stateChanged(DataSet&) {}
    // The data set is to open again for its master's current record: a listener that runs the
    // query elsewhere (a grid's worker) takes it and returns true; otherwise it opens at once.
    virtual bool reopenForMaster(DataSet&) { return false; }
    // A post or deletion of the data set goes to the server, or has ended (DataSet::writeUnderWay).
    virtual void writeStateChanged(DataSet&) {}
    // A post is about to take the record's values: hand over what editors hold; false when a
    // text could not be taken.
    virtual bool handOverTyped(DataSet&) { return true; }
    // Last call: the data set is being destroyed.
    virtual void dataSetDestroyed(DataSet&) {}
};

} // namespace dbaccess
