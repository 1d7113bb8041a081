// DataSet: incremental fetch, record navigation and field access.
#include "access/DataSet.h"

#include "access/Session.h"

#include <limits>

namespace dbaccess {

DataSet::DataSet(Session& session) : SqlStatement(session) {}

DataSet::~DataSet() = default;

void DataSet::open() {
    close();
    ExecOutcome outcome = run();
    rowsProcessed_ = outcome.rowsProcessed;
    open_ = true;
    if (outcome.cursor)
        startReading(std::move(outcome.cursor));
}

void DataSet::attach(std::shared_ptr<CursorBackend> cursor) {
    close();
    open_ = true;
    attached_ = true;
    kind_ = StatementKind::Query;
    startReading(std::move(cursor));
}

void DataSet::startReading(std::shared_ptr<CursorBackend> cursor) {
    fields_ = cursor->fields();
    cursor_.emplace(session(), std::move(cursor));
    if (queryAllRecords_)
        fetchAll();
    else
        fetchMore(readBuffer_);
    first();
}

void DataSet::close() {
    cursor_.reset();
    fields_.clear();
    records_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    open_ = false;
    attached_ = false;
    rowsProcessed_ = 0;
}

void DataSet::refresh() {
    // A REF CURSOR cannot be run again; its rows stay as they are.
    if (attached_)
        return;
    const int keep = recNo();
    open();
    if (keep > 1)
        setRecNo(keep);
}

int DataSet::fetchMore(int count) {
    if (!cursor_)
        return 0;
    int fetched = 0;
    QVariantList row;
    while (fetched < count && cursor_->fetch(row)) {
        records_.push_back(Record{std::move(row)});
        row = QVariantList();
        ++fetched;
    }
    // The first rows of an empty data set that arrive later make a current record.
    if (current_ < 0 && !records_.empty()) {
        current_ = 0;
        eof_ = false;
    }
    return fetched;
}

bool DataSet::canFetchMore() const {
    return cursor_ && !cursor_->exhausted();
}

void DataSet::fetchAll() {
    fetchMore(std::numeric_limits<int>::max());
}

void DataSet::first() {
    current_ = records_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = records_.empty();
}

void DataSet::next() {
    if (records_.empty()) {
        eof_ = true;
        return;
    }
    if (current_ + 1 >= recordCount() && canFetchMore())
        fetchMore(readBuffer_);
    if (current_ + 1 < recordCount()) {
        ++current_;
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void DataSet::prior() {
    if (current_ > 0) {
        --current_;
        eof_ = false;
        bof_ = false;
    } else {
        bof_ = true;
    }
}

void DataSet::last() {
    fetchAll();
    current_ = recordCount() - 1;
    eof_ = true;
    bof_ = records_.empty();
}

void DataSet::setRecNo(int recNo) {
    if (recNo < 1)
        return;
    if (recNo > recordCount())
        fetchMore(recNo - recordCount());
    if (records_.empty())
        return;
    current_ = std::min(recNo, recordCount()) - 1;
    bof_ = current_ == 0;
    eof_ = false;
}

void DataSet::describe() {
    if (open_)
        return;
    fields_ = describeText();
}

Field DataSet::field(int row, int index) const {
    const bool present = row >= 0 && row < recordCount() && index >= 0 && index < records_[row].values.size();
    return fieldOf(index, present ? records_[row].values[index] : QVariant());
}

Field DataSet::field(int index) const {
    return field(current_, index);
}

Field DataSet::field(const QString& name) const {
    return field(current_, existingFieldIndex(name));
}

} // namespace dbaccess
