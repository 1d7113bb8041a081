// Fetches every row of a data set on a worker, batch by batch, while the window thread stays free.
#pragma once

#include "access/DataSetListener.h"
#include "access/OracleError.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace dbaccess {
class DataSet;
}

namespace ui {

class FetchAllThread;

// The data set lends its cursor (DataSet::lendCursor) to a FetchAllThread, which reads the rows
// under a reservation of the session in the window's name, one batch at a time, and hands each
// batch to the window thread, where it joins the data set's records (and so the grid). The window
// thread never waits for a row: a Cancel stops the worker after the few hundred rows it is
// reading, and every row read so far is kept, so that the rest can still be fetched later. A
// close or an open of the data set ends the fetch (the worker's rows then belong to no one); a
// data set that goes away waits for the worker, which reads its cursor.
//
// A window lets go of a data set (its grid shows none) before a worker of its own opens it, and
// the data set then tells its listeners on that worker: what the fetcher hears from a data set
// touches only flags, and the rows read for a data set let go of are kept back. They join it when
// the grid is given it again (the window's worker is done with it then), unless an open came
// meanwhile.
class RowFetcher : public QObject, private dbaccess::DataSetListener {
    Q_OBJECT

public:
    explicit RowFetcher(QObject* parent = nullptr);
    ~RowFetcher() override;

    // Starts fetching the rest of `dataSet`'s rows; `holder` names the window (see
    // Session::reserve). False when there is nothing more to fetch or a fetch is under way.
    bool start(dbaccess::DataSet& dataSet, const QString& holder);
    // Stops after the rows being read; finished follows once the worker has ended.
    void cancel();
    // The grid no longer shows the data set: the fetch stops, and the rows it read are kept back.
    void letGo();
    // The grid shows `dataSet` again: the rows kept back for it join it, and it gets its cursor
    // back once the worker has ended.
    void takeBack(dbaccess::DataSet* dataSet);
    bool isRunning() const { return thread_ != nullptr; }
    // A fetch of `dataSet` is under way (and the data set was not let go of).
    bool fetches(const dbaccess::DataSet* dataSet) const { return isRunning() && !letGo_ && dataSet && dataSet == dataSet_; }
    bool cancelling() const { return isRunning() && stop_ && stop_->load(); }
    // Rows added to the data set by the fetch under way (or the last one).
    int fetched() const { return fetched_; }

signals:
    // The data set holds `records` rows now.
    void progress(int records);
    // The fetch has ended: `all` when the query has no more rows; an error of the fetch, if any.
    void finished(bool all, const std::optional<dbaccess::OracleError>& error);

private:
    void batchRead(quint64 run, std::vector<QVariant> rows);
    void threadEnded(FetchAllThread* thread, quint64 run);
    void detach();
    void stopWaiting();

    void dataSetAboutToReset(dbaccess::DataSet&) override;
    void dataSetDestroyed(dbaccess::DataSet&) override;

    dbaccess::DataSet* dataSet_ = nullptr;
    FetchAllThread* thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<bool>> reset_;   // the data set was closed or opened again
    bool letGo_ = false;
    std::vector<QVariant> keptBack_;   // rows one after another, as read
    quint64 run_ = 0;
    int fetched_ = 0;
};

} // namespace ui
