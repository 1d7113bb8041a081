// The table model of every data grid: the records of a dbaccess::DataSet, fetched as the view scrolls.
#pragma once

#include "access/DataSet.h"
#include "access/DataSetListener.h"
#include "access/OracleError.h"
#include "ui/DataSetEvents.h"
#include "ui/GridColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

class SessionReach;
class StatementRunner;

// The model holds no rows of its own: it reads the data set's fetched records, so a query of a
// million rows costs what its first page costs until the user scrolls, and canFetchMore/fetchMore
// bring the next readBuffer() rows. The current record of the data set is the grid's current
// row; editing a cell edits the current record (moving to another row posts it, as in every
// data-aware window). What the data set refuses comes back as errorOccurred, for the window to show.
// Changes made through the model (by a grid, a navigator or a data-aware edit) run the window's
// row handlers (setEvents); one model serves every view of its data set.
//
// A post or a deletion that goes to the server runs on a worker of the model's (waiting, without
// blocking, for a session that another window's work holds), in the name of the window the model
// belongs to; meanwhile the record stays as it is (in edit, with the values typed) and takes no
// typing, writing() holds and the grid shows busy. A refused write leaves the record as it was
// and comes as errorOccurred; what waits for the write (a move to another row, an insert, a
// window's own continuation given to post) follows only once it has succeeded.
//
// A refresh, a query by example (and leaving one) and a detail's reopen for its master's current
// record read on another worker of the model's: the grid shows busy and keeps the old rows (which
// take no typing meanwhile) until the new ones come; a refused read closes the data set as a
// failed open does and comes as errorOccurred; cancelRead breaks it. A read asked for while
// another is on its way replaces it, so a quick series of master moves ends with the detail of
// the last.
//
// Several models may show one data set (two grids): a post taken by one makes the others hand
// over what their editors hold first, and while it is under way none of them takes typing, and
// what waits for it (a move, a post) in any of them follows it.
//
// A data set that a worker opens or fetches must not be attached meanwhile: the model hears of
// every change on the thread that makes it. Attach it (setDataSet) when the worker is done.
class DataSetModel : public QAbstractTableModel, private dbaccess::DataSetListener {
    Q_OBJECT

public:
    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    // Not owned; null shows nothing. A data set that goes away detaches itself.
    void setDataSet(dbaccess::DataSet* dataSet);
    dbaccess::DataSet* dataSet() const { return dataSet_; }

    // The column definitions; none given means one column per field, titled with its name.
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn>& columns() const { return columns_; }
    bool customColumns() const { return customColumns_; }
    // Writes back widths the user gave the grid's columns; one signal for each call.
    void setColumnWidth(int column, int width);
    void setColumnWidths(const QList<QPair<int, int>>& widths);
    // The data set's field index shown in `column`, or -1 (an unknown field name).
    int fieldIndex(int column) const;

    // The QDateTime format of dates in cells and cell editors; empty: the session's.
    void setDateFormat(const QString& format);
    const QString& dateFormat() const;

    // No cell is editable, whatever the data set allows.
    void setReadOnly(bool on);
    bool readOnly() const { return readOnly_; }

    // A field of a row as the data set holds it (the typed values of the row being edited).
    dbaccess::Field field(int row, int column) const;
    dbaccess::Field field(int row, const QString& fieldName) const;
    // A field of a shown column read where the data set keeps it, valid until the data set
    // changes: what the cells and the copies of cells read.
    dbaccess::FieldView fieldView(int row, int column) const;

    // The data set's current record (-1: none) and moving it, which posts an edited record; a
    // refused post leaves the current row where it was. True when the row is current now; a move
    // behind a post that goes to the server follows once the post has succeeded.
    int currentRow() const;
    bool setCurrentRow(int row);
    // Moves the current record by `distance` rows, fetching as needed; returns how far it moved
    // now (0 while it waits for a post, which it follows once the post has succeeded).
    int moveCurrentBy(int distance);
    dbaccess::DataSetState state() const;
    // Ends editing: editors hand over what they hold (updatingRecord), the before-handler may
    // refuse, the record is written, the after-handler runs. True when it is all done now (or
    // nothing was being edited); false when refused, or while the write runs on the worker
    // (writing()).
    bool post();
    // The same for a command that goes on after the post: true, go on now; false, stop here. When
    // the post went to the worker (or waits for another write), `retry` runs once it has
    // succeeded: the command comes again and finds the record posted. It never runs after a refusal.
    //     if (!model->postOrRetry([this] { btCompileClick(); })) return;
    bool postOrRetry(std::function<void()> retry);
    // Drops what was typed. A write still waiting for the session is given up first; one the
    // server is working on is broken (it fails, and the record stays in edit) and false returned.
    bool cancel();
    // A post or deletion of the data set (this model's or another view's) is on its way to the server.
    bool writing() const { return write_.has_value() || (dataSet_ && dataSet_->writeUnderWay()); }

    // The window's row handlers; replaces those set before.
    void setEvents(DataSetEvents events) { events_ = std::move(events); }
    // The record commands of a navigator or a grid's keys. Each first posts a record being
    // edited (through the handlers) and returns false when anything refused. Editing an empty
    // data set inserts, and deleting a record that was never posted only drops it.
    bool insertRecord();
    bool appendRecord();
    // An edit that locks its row (immediate locking) while another window's work holds the
    // session waits for it without blocking: true at once, the edit begins once the lock is got
    // (editWaiting meanwhile; values put in meanwhile follow it), and a refused lock comes as
    // errorOccurred. Posting and moving are refused while the edit waits; cancel gives it up.
    bool editRecord();
    bool editWaiting() const { return waitingEdit_.has_value(); }
    // Deletes the current record once the before-handler agrees; true when it is done now, false
    // when refused or while the deletion runs on the worker (see post).
    bool deleteRecord();
    // Reads the rows again, on the worker (false is returned; reading() holds until the rows
    // came); so do executing a query by example and leaving one with cancel.
    bool refresh();
    bool reading() const { return read_.has_value(); }
    bool commandWaiting() const { return reading(); }
    // Breaks the read under way (or gives it up while it still waits for the session).
    void cancelRead();
    // Query by example: the one row of conditions, and the data set opened again narrowed by them.
    bool enterQueryByExample();
    bool executeQueryByExample();
    // Puts typed text into a field of the current record (by the field's kind, as a cell takes
    // it), starting an edit first.
    bool setFieldText(const QString& fieldName, const QString& text);
    // Puts a value as it is (a memo's whole text, a picture's bytes) into a field of the current
    // record, starting an edit first.
    bool setFieldValue(const QString& fieldName, const QVariant& value);

    // The column the rows are sorted by (-1: the query's own order, which every open restores)
    // and puts the records in `order` (see DataSet::reorderRecords) as sorted by that column.
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    bool applySortOrder(int column, Qt::SortOrder sortOrder, const std::vector<int>& order);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Every row at once, waiting for the session when another window holds it: for runs that
    // nobody watches (scrolling never waits, see fetchMore). An error comes as errorOccurred.
    void fetchAllNow();

signals:
    void currentRowChanged(int row);
    void dataSetStateChanged(dbaccess::DataSetState state);
    void columnsChanged();
    void columnWidthChanged(int column, int width);
    void errorOccurred(const dbaccess::OracleError& error);
    // A post is about to begin: editors still holding typed text hand it to the record now.
    void updatingRecord();
    // An edit starts or stops waiting for the session to lock its row.
    void editWaitingChanged(bool waiting);
    // A refresh, query or detail's reopen starts or stops reading on the worker.
    void commandWaitingChanged(bool waiting);
    // A post or deletion starts or stops running on the worker.
    void writingChanged(bool writing);
    // It ended: `written` when the server took it (after what waited for it has followed).
    void writeFinished(bool written);

private:
    void dataSetAboutToReset(dbaccess::DataSet&) override;
    void dataSetReset(dbaccess::DataSet&) override;
    void recordsAboutToBeInserted(dbaccess::DataSet&, int first, int last) override;
    void recordsInserted(dbaccess::DataSet&) override;
    void recordsAboutToBeRemoved(dbaccess::DataSet&, int first, int last) override;
    void recordsRemoved(dbaccess::DataSet&) override;
    void recordsAboutToBeReordered(dbaccess::DataSet&) override;
    void recordsReordered(dbaccess::DataSet&) override;
    void recordChanged(dbaccess::DataSet&, int row) override;
    void currentChanged(dbaccess::DataSet&, int row) override;
    void stateChanged(dbaccess::DataSet&) override;
    void dataSetDestroyed(dbaccess::DataSet&) override;
    bool reopenForMaster(dbaccess::DataSet&) override;
    void writeStateChanged(dbaccess::DataSet&) override;
    bool handOverTyped(dbaccess::DataSet&) override;

    // Fills the definitions from the fields (default columns) and finds each column's field.
    void resolveColumns();
    void storeWidth(int column, int width);
    // Runs a data-set call, turning its error into errorOccurred.
    template <class Call>
    bool guarded(Call call);
    bool editing() const;
    bool addRecord(void (dbaccess::DataSet::*add)());
    bool editLocksRow() const;
    bool beginEdit();
    using TakeWrite = std::shared_ptr<dbaccess::RecordWrite> (dbaccess::DataSet::*)();
    using FinishWrite = void (dbaccess::DataSet::*)(const dbaccess::RecordWrite&);
    // Takes the server's part of a post or deletion from the data set and runs it on the worker
    // (at once when the server has nothing to do); the window's after-handler follows it.
    bool writeRecord(TakeWrite take, FinishWrite finish, bool deletion, std::function<void()> then);
    void writeDone(bool deletion);
    void writeEnded(quint64 run, const dbaccess::OracleError* error);
    // `retry` follows once the write under way has succeeded.
    void afterWrite(std::function<void()> retry);
    // The data set goes: a write still waiting is given up, the outcome of one under way dropped.
    void dropWrite();
    // Takes a read from the data set and runs it on the worker, in place of one under way;
    // false when it went there (or was refused), true when there was nothing to read.
    bool startRead(const std::function<std::shared_ptr<dbaccess::RecordRead>()>& take);
    void readEnded(quint64 run, const dbaccess::OracleError* error);
    // A read under way is given up (its outcome dropped); `quiet`: another takes its place.
    void dropRead(bool quiet = false);
    // The window the model's work is done for (Session::reserve).
    QString holderName() const;
    void retryWaitingEdit();
    void dropWaitingEdit();
    // Puts an already converted value into the current record, starting an edit first.
    bool setCurrentValue(int fieldAt, const QVariant& value);
    void reportInvalidValue(const dbaccess::FieldDef& def, const QString& text);

    dbaccess::DataSet* dataSet_ = nullptr;
    QList<GridColumn> columns_;
    bool customColumns_ = false;
    QList<int> fieldOfColumn_;
    QHash<QString, int> defaultColumnWidths_;
    QString dateFormat_;
    // What a column without a field of the data set describes itself as.
    const dbaccess::FieldDef noField_{};
    bool readOnly_ = false;
    int resetting_ = 0;
    // Tries a fetch that found the session held by another window's work again, until it is free.
    QTimer fetchRetry_;
    // An edit waiting for the session to lock its row, and what was put into the row meanwhile.
    struct WaitingEdit {
        int row = -1;
        std::vector<std::pair<int, QVariant>> values;
    };
    std::optional<WaitingEdit> waitingEdit_;
    QTimer editRetry_;
    // A post or deletion on the worker, and what follows it once it has succeeded.
    struct PendingWrite {
        quint64 run = 0;
        std::shared_ptr<dbaccess::RecordWrite> write;
        std::shared_ptr<SessionReach> reach;
        FinishWrite finish = nullptr;
        bool deletion = false;
    };
    std::optional<PendingWrite> write_;
    StatementRunner* writer_;
    // A query on the worker whose rows replace the data set's.
    struct PendingRead {
        quint64 run = 0;
        std::shared_ptr<dbaccess::RecordRead> read;
        std::shared_ptr<SessionReach> reach;
    };
    std::optional<PendingRead> read_;
    StatementRunner* reader_;
    bool reopenQueued_ = false;   // a detail's reopen waits for a write of its record
    DataSetEvents events_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    const std::vector<int>* reordering_ = nullptr;   // the order applySortOrder is putting in
    bool updateFailed_ = false;   // an editor could not hand over its text for the post under way
};

} // namespace ui
