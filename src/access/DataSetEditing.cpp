// DataSet: editing by ROWID, cached updates, record refresh.
#include "access/DataSet.h"

#include "access/CachedUpdates.h"
#include "access/DataSetListener.h"
#include "access/MasterDetailLink.h"
#include "access/OracleError.h"
#include "access/RecordWriter.h"
#include "access/SelectText.h"
#include "access/Session.h"

#include <algorithm>

namespace dbaccess {

namespace {

const QString rowidVariable = QStringLiteral("KV_ROW_ID");
const QString beingWritten = QStringLiteral("The record is being written");

int rowidIndexIn(const QList<FieldDef>& fields) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].type == FieldType::Rowid)
            return i;
    return -1;
}

bool sameNames(const QList<FieldDef>& a, const QList<FieldDef>& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name)
            return false;
    return true;
}

} // namespace

int DataSet::rowidFieldIndex() const {
    return rowidIndexIn(fields_);
}

QString DataSet::updatingTable() const {
    if (!updatingTable_.isEmpty())
        return updatingTable_;
    const QString text = sqlText();
    if (!tableOfText_ || tableOfText_->first != text)
        tableOfText_.emplace(text, SelectText(text).table());
    return tableOfText_->second;
}

bool DataSet::canModify() const {
    return open_ && !readOnly_ && rowidFieldIndex() >= 0 && !updatingTable().isEmpty();
}

void DataSet::requireModifiable() const {
    if (!open_)
        throw OracleError(0, QStringLiteral("Data set is not open"));
    if (readOnly_)
        throw OracleError(0, QStringLiteral("Data set is read-only"));
    if (rowidFieldIndex() < 0)
        throw OracleError(0, QStringLiteral("Rows of a query without ROWID cannot be changed"));
    if (updatingTable().isEmpty())
        throw OracleError(0, QStringLiteral("The query names no table to change"));
}

void DataSet::requireEditing(const char* what) const {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert && state_ != DataSetState::QueryByExample)
        throw OracleError(0, QStringLiteral("Data set not in edit or insert mode: cannot %1").arg(QLatin1StringView(what)));
}

RecordWriter DataSet::writer() const {
    return RecordWriter(session(), updatingTable(), fields_, rowidFieldIndex());
}

QString DataSet::rowidOf(const Record& record) const {
    const int index = rowidFieldIndex();
    return index >= 0 && index < store_.width() && record.values ? record.values[index].toString() : QString();
}

void DataSet::setState(DataSetState state) {
    if (state == state_)
        return;
    state_ = state;
    notify([this](DataSetListener& l) { l.stateChanged(*this); });
}

void DataSet::checkBrowseMode() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        post();
}

void DataSet::insertRecordAt(int row, Record record) {
    notify([&](DataSetListener& l) { l.recordsAboutToBeInserted(*this, row, row); });
    if (record.status != RecordStatus::Unmodified)
        ++pendingRecords_;
    records_.insert(records_.begin() + row, std::move(record));
    if (current_ >= row)
        ++current_;
    notify([this](DataSetListener& l) { l.recordsInserted(*this); });
}

void DataSet::removeRecordAt(int row) {
    notify([&](DataSetListener& l) { l.recordsAboutToBeRemoved(*this, row, row); });
    if (records_[row].status != RecordStatus::Unmodified)
        --pendingRecords_;
    records_.erase(records_.begin() + row);
    const bool wasCurrent = row == current_;
    if (current_ > row || current_ >= recordCount())
        --current_;
    eof_ = records_.empty() || (eof_ && current_ == recordCount() - 1);
    bof_ = current_ <= 0;
    notify([this](DataSetListener& l) { l.recordsRemoved(*this); });
    if (wasCurrent)
        notify([this](DataSetListener& l) { l.currentChanged(*this, current_); });
}

void DataSet::edit() {
    if (writeUnderWay_)
        throw OracleError(0, beingWritten);
    if (state_ != DataSetState::Browse) {
        if (state_ == DataSetState::Inactive)
            throw OracleError(0, QStringLiteral("Data set is not open"));
        return;
    }
    if (records_.empty()) {
        insert();
        return;
    }
    requireModifiable();
    const Record& record = records_[current_];
    if (lockingMode_ == LockingMode::Immediate && record.status != RecordStatus::Inserted)
        writer().lock(rowidOf(record));
    editValues_ = store_.list(record.values);
    setState(DataSetState::Edit);
}

void DataSet::insert() {
    if (state_ == DataSetState::Insert || state_ == DataSetState::QueryByExample)
        return;
    checkBrowseMode();
    requireModifiable();
    insertBlankAt(current_ < 0 ? 0 : current_);
}

void DataSet::append() {
    if (state_ == DataSetState::Insert || state_ == DataSetState::QueryByExample)
        return;
    checkBrowseMode();
    requireModifiable();
    fetchAll();
    insertBlankAt(recordCount());
}

void DataSet::insertBlankAt(int row) {
    editValues_ = QVariantList(fields_.size());
    insertRecordAt(row, Record{store_.add(editValues_)});
    current_ = row;
    eof_ = bof_ = false;
    setState(DataSetState::Insert);
    notify([this](DataSetListener& l) { l.currentChanged(*this, current_); });
}

void DataSet::setFieldValue(int index, const QVariant& value) {
    requireEditing("set a field");
    // The values on their way are those the record will hold: what is typed now would be lost.
    if (writeUnderWay_ && state_ != DataSetState::QueryByExample)
        throw OracleError(0, beingWritten);
    if (index < 0 || index >= fields_.size())
        throw OracleError(0, QStringLiteral("Field index %1 out of range").arg(index));
    if (index == rowidFieldIndex() && state_ != DataSetState::QueryByExample)
        throw OracleError(0, QStringLiteral("The ROWID of a record cannot be changed"));
    // Oracle keeps no empty text apart from NULL, and neither does a record.
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    editValues_[index] = emptyText ? QVariant() : value;
    notify([this](DataSetListener& l) { l.recordChanged(*this, current_); });
}

void DataSet::setFieldValue(const QString& name, const QVariant& value) {
    setFieldValue(existingFieldIndex(name), value);
}

namespace {

// Runs the server's part of a write at once; what was written before a later step failed still
// goes into the records.
template <class Finish>
void writeNow(DataSet& dataSet, RecordWrite& write, Finish finish) {
    try {
        write.run();
    } catch (...) {
        if (write.written())
            finish(write);
        dataSet.endWrite(false);
        throw;
    }
    finish(write);
    dataSet.endWrite(true);
}

} // namespace

void DataSet::post() {
    if (const std::shared_ptr<RecordWrite> write = takePost())
        writeNow(*this, *write, [this](const RecordWrite& w) { finishPost(w); });
}

void DataSet::afterWrite(std::function<void(bool)> next) {
    if (!next)
        return;
    if (!writeUnderWay_) {
        next(true);
        return;
    }
    afterWrite_.push_back(std::move(next));
}

void DataSet::endWrite(bool succeeded) {
    if (!writeTaken_)
        return;
    writeTaken_ = false;
    writeUnderWay_ = false;
    notify([this](DataSetListener& l) { l.writeStateChanged(*this); });
    std::vector<std::function<void(bool)>> waiting;
    waiting.swap(afterWrite_);
    for (const std::function<void(bool)>& next : waiting)
        next(succeeded);
}

bool DataSet::handOverTyped() {
    bool handed = true;
    const std::vector<DataSetListener*> listeners = listeners_;
    for (DataSetListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end() && !listener->handOverTyped(*this))
            handed = false;
    return handed;
}

std::shared_ptr<RecordWrite> DataSet::takePost() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return nullptr;
    // A second write of the record would go out with the values of the first.
    if (writeUnderWay_)
        throw OracleError(0, beingWritten);
    const Record& record = records_[current_];
    std::shared_ptr<RecordWrite> write(new RecordWrite(RecordWrite::Kind::Post, session(), writer()));
    write->row_ = current_;
    write->inserted_ = state_ == DataSetState::Insert;
    if (!write->inserted_)
        write->rowid_ = rowidOf(record);
    write->before_ = store_.list(record.values);
    write->after_ = editValues_;
    if (!cachedUpdates_) {
        write->write_ = true;
        write->lock_ = !write->inserted_ && lockingMode_ == LockingMode::Delayed;
        write->commit_ = commitOnPost_;
        if (refreshAfterPost_)
            write->reselect_ = reselector();
    }
    beginWrite(*write);
    return write;
}

void DataSet::beginWrite(const RecordWrite& write) {
    if (!write.needsServer())
        return;
    writeUnderWay_ = true;
    writeTaken_ = true;
    notify([this](DataSetListener& l) { l.writeStateChanged(*this); });
}

bool DataSet::fits(const RecordWrite& write) const {
    const int row = write.row_;
    if (row != current_ || row < 0 || row >= recordCount())
        return false;
    if (write.kind_ == RecordWrite::Kind::Post) {
        if (state_ != (write.inserted_ ? DataSetState::Insert : DataSetState::Edit))
            return false;
        return write.inserted_ || rowidOf(records_[row]) == write.rowid_;
    }
    return state_ == DataSetState::Browse && rowidOf(records_[row]) == write.rowid_;
}

void DataSet::finishPost(const RecordWrite& write) {
    // The record takes typing again (views that move meanwhile move at once); what waited for
    // the write follows at endWrite.
    writeUnderWay_ = false;
    if (!fits(write))
        return;
    const int row = write.row_;
    Record& record = records_[row];
    if (!write.write_) {
        // Cached updates: the change waits for apply.
        if (!write.inserted_ && record.status == RecordStatus::Unmodified && !store_.equals(record.values, write.after_)) {
            // The values as fetched stay where they are, for the update and for a cancel.
            record.original = record.values;
            record.values = store_.add(write.after_);
            record.status = RecordStatus::Modified;
            ++pendingRecords_;
        } else {
            if (write.inserted_) {
                record.status = RecordStatus::Inserted;
                ++pendingRecords_;
            }
            store_.assign(record.values, write.after_);
        }
    } else {
        store_.assign(record.values, write.after_);
        if (write.inserted_)
            record.values[rowidFieldIndex()] = write.insertedRowid_;
    }
    editValues_.clear();
    setState(DataSetState::Browse);
    notify([&](DataSetListener& l) { l.recordChanged(*this, row); });
    if (!write.reread_)
        return;
    if (!*write.reread_) {
        removeRecordAt(row);
        return;
    }
    store_.assign(records_[row].values, **write.reread_);
    notify([&](DataSetListener& l) { l.recordChanged(*this, row); });
}

void DataSet::cancel() {
    switch (state_) {
    case DataSetState::Edit:
        editValues_.clear();
        setState(DataSetState::Browse);
        notify([this](DataSetListener& l) { l.recordChanged(*this, current_); });
        break;
    case DataSetState::Insert:
        editValues_.clear();
        state_ = DataSetState::Browse;
        removeRecordAt(current_);
        notify([this](DataSetListener& l) { l.stateChanged(*this); });
        break;
    case DataSetState::QueryByExample:
        // The rows come back under the conditions that were in force.
        open();
        break;
    case DataSetState::Browse:
    case DataSetState::Inactive:
        break;
    }
}

void DataSet::deleteRecord() {
    if (const std::shared_ptr<RecordWrite> write = takeDeletion())
        writeNow(*this, *write, [this](const RecordWrite& w) { finishDeletion(w); });
}

std::shared_ptr<RecordWrite> DataSet::takeDeletion() {
    if (writeUnderWay_)
        throw OracleError(0, beingWritten);
    if (state_ == DataSetState::Insert) {
        cancel();
        return nullptr;
    }
    if (state_ == DataSetState::QueryByExample)
        return nullptr;
    if (state_ == DataSetState::Edit)
        cancel();
    if (records_.empty())
        return nullptr;
    requireModifiable();
    const Record& record = records_[current_];
    std::shared_ptr<RecordWrite> write(new RecordWrite(RecordWrite::Kind::Deletion, session(), writer()));
    write->row_ = current_;
    write->rowid_ = rowidOf(record);
    if (record.status != RecordStatus::Inserted) {
        write->lock_ = cachedUpdates_ ? lockingMode_ == LockingMode::Immediate : lockingMode_ != LockingMode::None;
        write->write_ = !cachedUpdates_;
        write->commit_ = !cachedUpdates_ && commitOnPost_;
    }
    beginWrite(*write);
    return write;
}

void DataSet::finishDeletion(const RecordWrite& write) {
    writeUnderWay_ = false;
    if (!fits(write))
        return;
    const int row = write.row_;
    if (!write.write_ && records_[row].status != RecordStatus::Inserted)
        deleted_.push_back(records_[row]);
    removeRecordAt(row);
}

std::optional<QVariantList> DataSet::reselect(const QString& rowid) {
    return reselector()(rowid);
}

RecordWrite::Reselect DataSet::reselector() const {
    const SelectText select(sqlText());
    if (!select.isQuery() || select.table().isEmpty())
        return [](const QString&) { return std::optional<QVariantList>(); };
    VariableList variables = variables_;
    if (masterLink_ && masterLink_->detailFields().isEmpty())
        masterLink_->bind(variables);
    const QString text = SelectText(effectiveText(variables))
                             .withCondition(select.rowidReference() + QStringLiteral(" = :") + rowidVariable);
    Session& on = session();
    // Holds nothing of the data set: it may run on a worker after the data set is gone.
    return [&on, text, variables](const QString& rowid) -> std::optional<QVariantList> {
        if (rowid.isEmpty())
            return std::nullopt;
        VariableList bound = variables;
        bound.declare(rowidVariable, VariableType::Rowid).value = rowid;
        ExecOutcome outcome = runOn(on, text, bound);
        if (!outcome.cursor)
            return std::nullopt;
        ResultCursor cursor(on, std::move(outcome.cursor));
        QVariantList row;
        if (!cursor.fetch(row))
            return std::nullopt;
        return row;
    };
}

void DataSet::reread(int row) {
    const std::optional<QVariantList> values = reselect(rowidOf(records_[row]));
    if (!values) {
        removeRecordAt(row);
        return;
    }
    store_.assign(records_[row].values, *values);
    notify([&](DataSetListener& l) { l.recordChanged(*this, row); });
}

void DataSet::refreshRecord() {
    if (state_ != DataSetState::Browse || records_.empty() || rowidFieldIndex() < 0)
        return;
    if (records_[current_].status != RecordStatus::Unmodified)
        return;
    reread(current_);
}

// --- Cached updates --------------------------------------------------------------------

void DataSet::setCachedUpdates(bool on) {
    // Leaving the mode drops what is pending without querying again: the caller is about to
    // run another statement.
    if (cachedUpdates_ && !on)
        discardUpdates();
    cachedUpdates_ = on;
}

void DataSet::discardUpdates() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        cancel();
    for (int row = recordCount() - 1; row >= 0 && pendingRecords_ > 0; --row) {
        Record& record = records_[row];
        if (record.status == RecordStatus::Inserted) {
            removeRecordAt(row);
        } else if (record.status == RecordStatus::Modified) {
            record.values = record.original;
            record.original = nullptr;
            record.status = RecordStatus::Unmodified;
            --pendingRecords_;
            notify([&](DataSetListener& l) { l.recordChanged(*this, row); });
        }
    }
    deleted_.clear();
    parked_.clear();
    parkedInserts_.clear();
}

RecordStatus DataSet::recordStatus(int row) const {
    return row >= 0 && row < recordCount() ? records_[row].status : RecordStatus::Unmodified;
}

bool DataSet::updatesPending() const {
    const bool editing = state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    return pendingRecords_ > 0 || !deleted_.empty() || !parked_.isEmpty() || (cachedUpdates_ && editing);
}

void DataSet::cancelUpdates() {
    const bool deletions = !deleted_.empty();
    discardUpdates();
    // Deleted rows come back where the query puts them.
    if (deletions && open_)
        refresh();
}

void DataSet::parkPendingUpdates() {
    if (state_ == DataSetState::QueryByExample || (pendingRecords_ == 0 && deleted_.empty()))
        return;
    const QString table = updatingTable();
    for (const Record& record : records_) {
        if (record.status == RecordStatus::Unmodified)
            continue;
        ParkedChange change{record.status, store_.list(record.original), store_.list(record.values), fields_, table};
        if (record.status == RecordStatus::Inserted)
            parkedInserts_.push_back(std::move(change));
        else
            parked_.insert(rowidOf(record), std::move(change));
    }
    for (const Record& record : deleted_) {
        const QVariantList original = store_.list(record.status == RecordStatus::Modified ? record.original : record.values);
        parked_.insert(rowidOf(record), ParkedChange{RecordStatus::Unmodified, original, {}, fields_, table});
    }
    deleted_.clear();
    pendingRecords_ = 0;
}

void DataSet::adoptParked(Record& record, bool& deleted) {
    const auto found = parked_.find(rowidOf(record));
    if (found == parked_.end() || !sameNames(found->fields, fields_))
        return;
    if (found->status == RecordStatus::Modified) {
        record.original = record.values;
        record.values = store_.add(found->values);
        record.status = RecordStatus::Modified;
        ++pendingRecords_;
    } else {
        deleted_.push_back(record);
        deleted = true;
    }
    parked_.erase(found);
}

void DataSet::applyUpdates(bool commit) {
    CachedUpdates::apply(session(), {this}, commit);
}

} // namespace dbaccess
