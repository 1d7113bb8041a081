// A data set: the rows of a query fetched as asked, with a current record, field descriptions and values,
// editing by ROWID (at once or with cached updates), record refresh, master-detail and query by example.
#pragma once

#include "access/DataSetState.h"
#include "access/Field.h"
#include "access/LockingMode.h"
#include "access/QueryByExample.h"
#include "access/Record.h"
#include "access/RecordRead.h"
#include "access/RecordStore.h"
#include "access/RecordWrite.h"
#include "access/ResultCursor.h"
#include "access/SqlStatement.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dbaccess {

class DataSetListener;
class MasterDetailLink;
class RecordWriter;

// Navigation follows the class library's data sets: after open() the first record is current
// and bof() is true; next() on the last record sets eof() and stays there; prior() on the first
// sets bof(). Moving past the fetched rows fetches readBuffer() more. Moving while a record is
// being edited posts it first, as the class library's data sets do.
//
// Editing needs the ROWID among the fields (a query such as "select t.*, t.rowid from ...");
// changes go to the first table of the query's FROM (or updatingTable()). Without cached updates
// a post writes the record at once and, with commit-on-post (the default), commits. With cached
// updates posts are kept until CachedUpdates::apply (or applyUpdates) writes them, and
// cancelUpdates drops them; they outlive a close, so that a detail reopened for another master
// record, or a refresh, loses none (rows that come back show them again).
class DataSet : public SqlStatement {
public:
    explicit DataSet(Session& session);
    ~DataSet() override;

    // Runs the statement. A query fetches its first readBuffer() rows (all of them with
    // queryAllRecords); any other statement is just executed, as the pack did. A detail takes
    // its master's current values first; query-by-example conditions are added to the query.
    void open();
    void close();
    bool isOpen() const { return open_; }
    // Closes and opens again, keeping the current record number where the rows allow.
    void refresh();
    // open(), refresh() and executeQueryByExample() in halves, for a window that has a worker run
    // the query: take... does what comes before the query (a refresh posts an edited record, query
    // by example takes the conditions) and returns the query with its variables (null when there
    // is nothing to read: a refresh of rows from a REF CURSOR, or no query by example under way);
    // the old rows stay as they are until finishRead, after RecordRead::run, puts the new ones in
    // (or failRead, after it failed, closes the data set as a failed open does). An open or close
    // in between wins: the outcome of the read taken before it changes nothing (false).
    std::shared_ptr<RecordRead> takeOpen();
    std::shared_ptr<RecordRead> takeRefresh();
    std::shared_ptr<RecordRead> takeQueryByExample();
    bool finishRead(RecordRead& read);
    void failRead(const RecordRead& read);
    qint64 rowsProcessed() const { return rowsProcessed_; }

    int readBuffer() const { return readBuffer_; }
    void setReadBuffer(int rows) { readBuffer_ = rows > 0 ? rows : 1; }
    bool queryAllRecords() const { return queryAllRecords_; }
    void setQueryAllRecords(bool on) { queryAllRecords_ = on; }

    // Fetches up to `count` more rows; returns how many came.
    int fetchMore(int count);
    bool canFetchMore() const;
    void fetchAll();
    int recordCount() const { return static_cast<int>(records_.size()); }   // fetched so far

    // Reading on a worker, so that fetching every row never holds up the window: the window's
    // thread lends the rows still to come (null when none are), a worker reads them from the
    // cursor alone, and the window's thread adds what it read with appendRecords. Until the
    // cursor is given back, fetchMore fetches nothing and canFetchMore is false. A close or an
    // open drops the loan; the worker keeps the cursor it holds alive until it lets it go.
    std::shared_ptr<ResultCursor> lendCursor();
    void returnCursor() { cursorLent_ = false; }
    bool cursorLent() const { return cursorLent_; }
    // Adds rows read from the cursor as fetched records; returns how many were kept.
    int appendRecords(std::vector<QVariantList> rows);
    // The same for rows laid one after another, as ResultCursor::fetchRows reads them.
    int appendRecords(std::vector<QVariant> values);

    // Puts the fetched records in a new order: `order[i]` is the record number (from 0) that
    // comes i-th. The current record stays the same record. An edited record is posted first.
    void reorderRecords(const std::vector<int>& order);

    void first();
    void next();
    void prior();
    void last();                       // fetches every row
    int recNo() const { return current_ + 1; }   // 1-based; 0 when there is no record
    void setRecNo(int recNo);          // fetches as far as needed
    // Moves `distance` records on (back when negative), fetching as needed; returns how many
    // records it actually moved (fewer at either end).
    int moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return records_.empty(); }

    // Learns the fields without running the statement (and the statement kind).
    void describe();

    // A field of the current record (a null value when there is none); an unknown field
    // throws OracleError (code 0). While the record is edited it shows the values typed so far.
    Field field(int index) const;
    Field field(const QString& name) const;
    // A field of any fetched record, for grids that read rows other than the current one.
    Field field(int row, int index) const;
    // The same without a copy of the value, valid until the data set changes (a move that
    // fetches, an edit, a post, a refresh, a close): for reading many values, as grids and exports do.
    FieldView fieldView(int index) const;
    FieldView fieldView(const QString& name) const;
    FieldView fieldView(int row, int index) const;

    // --- Editing -------------------------------------------------------------------------
    DataSetState state() const { return state_; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool cachedUpdates() const { return cachedUpdates_; }
    // Switching cached updates off drops what is pending.
    void setCachedUpdates(bool on);
    bool commitOnPost() const { return commitOnPost_; }
    void setCommitOnPost(bool on) { commitOnPost_ = on; }
    LockingMode lockingMode() const { return lockingMode_; }
    void setLockingMode(LockingMode mode) { lockingMode_ = mode; }
    // Re-reads a record after it was written (column defaults, triggers).
    bool refreshAfterPost() const { return refreshAfterPost_; }
    void setRefreshAfterPost(bool on) { refreshAfterPost_ = on; }
    // The table changes go to; empty means the first table of the query's FROM.
    QString updatingTable() const;
    void setUpdatingTable(const QString& table) { updatingTable_ = table; }
    int rowidFieldIndex() const;       // -1 when the result has no ROWID
    // An open query with a ROWID and a table to write to, and not read-only.
    bool canModify() const;

    // Starts editing the current record (on an empty data set: inserting). With immediate
    // locking the row is locked first; ORA-00054 when another session holds it.
    void edit();
    // A new empty record before the current one (insert) or after the last (append, which
    // fetches every row first, as the class library does).
    void insert();
    void append();
    void setFieldValue(int index, const QVariant& value);
    void setFieldValue(const QString& name, const QVariant& value);
    // Ends editing: writes the record (or keeps it for the cached updates). On an error the
    // record stays in edit or insert state.
    void post();
    // Drops what was typed; an inserted record that was never posted goes away.
    void cancel();
    // Deletes the current record (at once, or as a cached update).
    void deleteRecord();
    // post() and deleteRecord() in halves, for a window that has a worker make the statements:
    // take... checks the state as they do and returns the server's part (null when there is no
    // record to post or delete; an edit being deleted is cancelled first); the record stays as it
    // is until finish..., after RecordWrite::run (when it needsServer), puts the outcome into the
    // records. Nothing may move the data set in between; an outcome that no longer fits the
    // records (they were read again meanwhile) changes nothing.
    std::shared_ptr<RecordWrite> takePost();
    void finishPost(const RecordWrite& write);
    std::shared_ptr<RecordWrite> takeDeletion();
    void finishDeletion(const RecordWrite& write);
    // A post or deletion taken for the server is under way until its finish...: one data set may be
    // shown by several views (two grids), and none of them may type into the record on its way
    // (setFieldValue refuses) nor take another write of it. What waits for the write (a move
    // off the row in any view, a post asked for meanwhile) is given to afterWrite and follows in
    // order once it has ended, told whether the write succeeded.
    bool writeUnderWay() const { return writeUnderWay_; }
    void afterWrite(std::function<void(bool succeeded)> next);
    void endWrite(bool succeeded);
    // Before a post takes the record's values: every view hands over what its editors still hold.
    // False when one of them could not (a text that is no valid value).
    bool handOverTyped();
    // Reads the current record again from its table by ROWID; a row that is gone leaves the
    // data set. Records with pending cached changes are left as they are.
    void refreshRecord();

    RecordStatus recordStatus(int row) const;
    bool updatesPending() const;
    // Writes the cached updates of this data set (see CachedUpdates::apply).
    void applyUpdates(bool commit);
    // Drops every cached update and shows the rows as they were read.
    void cancelUpdates();

    // --- Master-detail -------------------------------------------------------------------
    // This data set follows the current record of `master` (null: none): before every open its
    // variables named after the master fields take their values, and it opens again whenever
    // another master record becomes current. `masterFields` and `detailFields` are lists of
    // field names separated by ";". With detail fields, the condition detail = :master is added
    // to the query and the variables are declared as needed; without them the query names the
    // variables itself.
    void setMaster(DataSet* master, const QString& masterFields, const QString& detailFields = QString());
    // Opens again for the master's current record: a view that reads on a worker takes the
    // query there (DataSetListener::reopenForMaster), otherwise it runs at once.
    void reopenForMaster();
    DataSet* master() const;
    QString masterFields() const;
    QString detailFields() const;

    // --- Query by example ----------------------------------------------------------------
    // The fields take conditions instead of values: setFieldValue with a text such as "SMITH",
    // "SM%", "> 10" or "in (1,2)"; field() shows the conditions. executeQueryByExample() opens
    // the query narrowed by them (cancel() leaves the conditions as they were).
    void enterQueryByExample();
    void executeQueryByExample();
    // The conditions in force, for the next open (set directly, or by the state above).
    const QList<ExampleCondition>& queryByExample() const { return example_; }
    void setQueryByExample(QList<ExampleCondition> example) { example_ = std::move(example); }
    void clearQueryByExample() { example_.clear(); }

    // Listeners are not owned; one that goes away first removes itself.
    void addListener(DataSetListener* listener);
    void removeListener(DataSetListener* listener);

protected:
    void sqlChanged() override { close(); }

private:
    friend class Query;
    friend class CachedUpdates;

    // Pending changes of rows that left the fetched records (a detail reopened for another
    // master record), kept by ROWID so that they are still applied, or shown again when the
    // rows come back.
    struct ParkedChange {
        RecordStatus status = RecordStatus::Modified;   // Modified, Inserted, or Unmodified for a deletion
        QVariantList original;
        QVariantList values;
        QList<FieldDef> fields;                         // the fields and table the values belong to
        QString table;
    };

    // Opens the data set on rows already running, such as a REF CURSOR from a block.
    void attach(std::shared_ptr<CursorBackend> cursor);
    // Runs a read taken at once and puts its rows in.
    void runRead(RecordRead& read);
    void startReading(std::shared_ptr<CursorBackend> cursor);
    // Makes fetched records (their values already in the store) records of the data set, after
    // the cached changes parked for them; returns how many were kept.
    int addFetched(std::vector<Record> fetched);
    // The statement as it runs: with the detail and query-by-example conditions.
    QString effectiveText(VariableList& variables) const;
    void resetRows();
    void setCurrent(int row);
    void checkBrowseMode();
    void setState(DataSetState state);
    void requireEditing(const char* what) const;
    void requireModifiable() const;
    RecordWriter writer() const;
    // The values a field of `row` reads (null when there is no such row): the edited ones for the
    // current record while it is edited; `count` tells how many there are.
    const QVariant* valuesOf(int row, int& count) const;
    QString rowidOf(const Record& record) const;
    std::optional<QVariantList> reselect(const QString& rowid);
    // The same as a function that needs nothing of the data set, for a worker.
    RecordWrite::Reselect reselector() const;
    // Whether the outcome of `write` still belongs to the record it was taken from.
    bool fits(const RecordWrite& write) const;
    // A write that needs the server is under way from here on.
    void beginWrite(const RecordWrite& write);
    void reread(int row);
    void insertRecordAt(int row, Record record);
    void insertBlankAt(int row);
    void removeRecordAt(int row);
    void parkPendingUpdates();
    void discardUpdates();
    void adoptParked(Record& record, bool& deleted);

    void notify(const std::function<void(DataSetListener&)>& call);

    std::shared_ptr<ResultCursor> cursor_;
    bool cursorLent_ = false;
    // Counts the opens and closes, so that a read taken before one of them is known as stale.
    quint64 generation_ = 0;
    bool writeUnderWay_ = false;   // from take... to finish...
    bool writeTaken_ = false;      // from take... to endWrite
    std::vector<std::function<void(bool)>> afterWrite_;
    RecordStore store_;
    std::vector<Record> records_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool open_ = false;
    bool attached_ = false;
    qint64 rowsProcessed_ = 0;
    int readBuffer_ = 25;
    bool queryAllRecords_ = false;

    DataSetState state_ = DataSetState::Inactive;
    bool readOnly_ = false;
    bool cachedUpdates_ = false;
    bool commitOnPost_ = true;
    LockingMode lockingMode_ = LockingMode::Immediate;
    bool refreshAfterPost_ = false;
    QString updatingTable_;
    // The table named by the query's text, found once per text: every edit and post asks for it.
    mutable std::optional<std::pair<QString, QString>> tableOfText_;   // the text, its table
    QVariantList editValues_;            // the record being edited or inserted
    std::vector<Record> deleted_;        // cached deletions of fetched records
    QHash<QString, ParkedChange> parked_;
    std::vector<ParkedChange> parkedInserts_;
    int pendingRecords_ = 0;             // fetched records that are Modified or Inserted

    std::unique_ptr<MasterDetailLink> masterLink_;
    QList<ExampleCondition> example_;

    std::vector<DataSetListener*> listeners_;
};

} // namespace dbaccess
