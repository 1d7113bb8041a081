// A data set: the rows of a query fetched as asked, with a current record, field descriptions and values.
#pragma once

#include "access/Field.h"
#include "access/Record.h"
#include "access/ResultCursor.h"
#include "access/SqlStatement.h"

#include <optional>
#include <vector>

namespace dbaccess {

// Navigation follows the class library's data sets: after open() the first record is current
// and bof() is true; next() on the last record sets eof() and stays there; prior() on the first
// sets bof(). Moving past the fetched rows fetches readBuffer() more.
//
// Room left for what later windows add, each beside what is here rather than through it:
// cached updates keep a state per Record and generate `update/delete ... where rowid=:r`
// and `insert ... returning rowid into :r` from fieldDefs(); commit-on-post commits after each
// post; record refresh re-selects one row by its ROWID field into its Record; a master-detail
// link sets the detail's variables from the master's current fields and calls refresh();
// query by example adds a WHERE clause to sql() before open().
class DataSet : public SqlStatement {
public:
    explicit DataSet(Session& session);
    ~DataSet() override;

    // Runs the statement. A query fetches its first readBuffer() rows (all of them with
    // queryAllRecords); any other statement is just executed, as the pack did.
    void open();
    void close();
    bool isOpen() const { return open_; }
    // Closes and opens again, keeping the current record number where the rows allow.
    void refresh();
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

    void first();
    void next();
    void prior();
    void last();                       // fetches every row
    int recNo() const { return current_ + 1; }   // 1-based; 0 when there is no record
    void setRecNo(int recNo);          // fetches as far as needed
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return records_.empty(); }

    // Learns the fields without running the statement (and the statement kind).
    void describe();

    // A field of the current record (a null value when there is none); an unknown field
    // throws OracleError (code 0).
    Field field(int index) const;
    Field field(const QString& name) const;
    // A field of any fetched record, for grids that read rows other than the current one.
    Field field(int row, int index) const;

protected:
    void sqlChanged() override { close(); }

private:
    friend class Query;
    // Opens the data set on rows already running, such as a REF CURSOR from a block.
    void attach(std::shared_ptr<CursorBackend> cursor);
    void startReading(std::shared_ptr<CursorBackend> cursor);

    std::optional<ResultCursor> cursor_;
    std::vector<Record> records_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool open_ = false;
    bool attached_ = false;
    qint64 rowsProcessed_ = 0;
    int readBuffer_ = 25;
    bool queryAllRecords_ = false;
};

} // namespace dbaccess
