// RowFetcher: every row of a data set read on a worker and added on the window thread batch by batch.
#include "ui/RowFetcher.h"

#include "access/DataSet.h"
#include "access/ResultCursor.h"
#include "access/Session.h"
#include "ui/StatementThread.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iterator>

namespace ui {

namespace {
// A batch goes to the window thread after this long or this many rows, whichever comes first:
// the grid grows visibly, and each addition costs the window thread little.
constexpr int kBatchMs = 100;
constexpr std::size_t kBatchRows = 20000;
// The rows read from the cursor at a time, one after another in the batch without a list per
// row; a Cancel is seen between them.
constexpr std::size_t kReadRows = 256;
}

// Reads the lent cursor until its end or a stop, handing the rows on in batches.
class FetchAllThread : public StatementThread {
    Q_OBJECT

public:
    // The rows of a batch, one after another (the data set's width values each).
    using Deliver = std::function<void(std::vector<QVariant>)>;

    FetchAllThread(std::shared_ptr<dbaccess::ResultCursor> cursor, dbaccess::Session& session, QString holder,
                   std::shared_ptr<std::atomic<bool>> stop, Deliver deliver)
        : cursor_(std::move(cursor)), session_(session), holder_(std::move(holder)), stop_(std::move(stop)),
          deliver_(std::move(deliver)) {}

    // Read once the thread has finished.
    bool exhausted() const { return exhausted_; }

protected:
    void work() override {
        std::vector<QVariant> batch;
        // Rows read before an error are handed on too: the cursor has moved past them.
        struct Flush {
            FetchAllThread& thread;
            std::vector<QVariant>& batch;
            ~Flush() {
                if (!batch.empty())
                    thread.deliver_(std::move(batch));
            }
        } flush{*this, batch};
        while (!stop_->load()) {
            QElapsedTimer clock;
            clock.start();
            {
                // One reservation per batch: another window's work gets the session in between.
                const dbaccess::Session::Reservation reservation = session_.reserve(holder_);
                std::size_t rows = 0;
                while (!stop_->load() && rows < kBatchRows && clock.elapsed() < kBatchMs) {
                    const std::size_t read = cursor_->fetchRows(batch, std::min(kReadRows, kBatchRows - rows));
                    if (read == 0) {
                        exhausted_ = true;
                        return;
                    }
                    rows += read;
                }
            }
            deliver_(std::move(batch));
            batch = {};
        }
    }

private:
    std::shared_ptr<dbaccess::ResultCursor> cursor_;
    dbaccess::Session& session_;
    QString holder_;
    std::shared_ptr<std::atomic<bool>> stop_;
    Deliver deliver_;
    bool exhausted_ = false;
};

RowFetcher::RowFetcher(QObject* parent) : QObject(parent) {}

RowFetcher::~RowFetcher() {
    stopWaiting();
    detach();
}

bool RowFetcher::start(dbaccess::DataSet& dataSet, const QString& holder) {
    if (isRunning())
        return false;
    std::shared_ptr<dbaccess::ResultCursor> cursor = dataSet.lendCursor();
    if (!cursor)
        return false;
    detach();
    dataSet_ = &dataSet;
    dataSet_->addListener(this);
    fetched_ = 0;
    letGo_ = false;
    keptBack_.clear();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    reset_ = std::make_shared<std::atomic<bool>>(false);
    const quint64 run = ++run_;
    auto deliver = [this, run](std::vector<QVariant> rows) {
        QMetaObject::invokeMethod(this, [this, run, rows = std::move(rows)]() mutable { batchRead(run, std::move(rows)); },
                                  Qt::QueuedConnection);
    };
    auto* thread = new FetchAllThread(std::move(cursor), dataSet.session(), holder, stop_, std::move(deliver));
    thread_ = thread;
    connect(thread, &QThread::finished, this, [this, thread, run] { threadEnded(thread, run); }, Qt::QueuedConnection);
    thread->start(QThread::LowestPriority);
    return true;
}

void RowFetcher::cancel() {
    if (stop_)
        stop_->store(true);
}

void RowFetcher::letGo() {
    if (!isRunning())
        return;
    cancel();
    letGo_ = true;
}

void RowFetcher::takeBack(dbaccess::DataSet* dataSet) {
    if (!letGo_ || !dataSet || dataSet != dataSet_)
        return;
    letGo_ = false;
    if (reset_->load())
        keptBack_.clear();
    else if (!keptBack_.empty())
        fetched_ += dataSet_->appendRecords(std::move(keptBack_));
    keptBack_.clear();
    // A worker still under way hands its last rows and the cursor back as any fetch does.
    if (isRunning())
        return;
    if (!reset_->load() && dataSet_->cursorLent())
        dataSet_->returnCursor();
    detach();
}

void RowFetcher::batchRead(quint64 run, std::vector<QVariant> rows) {
    if (run != run_ || !dataSet_ || reset_->load())
        return;
    if (letGo_) {
        keptBack_.insert(keptBack_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        return;
    }
    fetched_ += dataSet_->appendRecords(std::move(rows));
    emit progress(dataSet_->recordCount());
}

void RowFetcher::threadEnded(FetchAllThread* thread, quint64 run) {
    // A thread already waited for and deleted (its data set went away) is not this one.
    if (thread != thread_)
        return;
    thread_ = nullptr;
    const bool exhausted = thread->exhausted();
    const std::optional<dbaccess::OracleError> error = thread->error();
    thread->deleteLater();
    // The batches were posted before the thread ended, so they have all arrived by now.
    if (run != run_ || !dataSet_ || reset_->load()) {
        keptBack_.clear();
        emit finished(false, std::nullopt);
        return;
    }
    // A data set let go of may be a worker's now: it is left alone until the grid takes it back.
    if (letGo_) {
        emit finished(false, std::nullopt);
        return;
    }
    if (dataSet_->cursorLent())
        dataSet_->returnCursor();
    // Exhausted: the cursor knows it only once asked past its end; the data set reads that
    // from the cursor it gets back.
    const bool all = exhausted || !dataSet_->canFetchMore();
    detach();
    emit finished(all, error);
}

void RowFetcher::detach() {
    if (dataSet_)
        dataSet_->removeListener(this);
    dataSet_ = nullptr;
}

void RowFetcher::stopWaiting() {
    cancel();
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
}

void RowFetcher::dataSetAboutToReset(dbaccess::DataSet&) {
    // Possibly on another window's worker: flags only. The rows to come are no longer this
    // data set's, and the worker's batches are dropped.
    if (stop_)
        stop_->store(true);
    if (reset_)
        reset_->store(true);
}

void RowFetcher::dataSetDestroyed(dbaccess::DataSet&) {
    // The worker reads through the data set's session, which may go with it.
    ++run_;
    dataSet_ = nullptr;
    const bool running = isRunning();
    stopWaiting();
    keptBack_.clear();
    if (running)
        emit finished(false, std::nullopt);
}

} // namespace ui

#include "RowFetcher.moc"
