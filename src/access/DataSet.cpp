// DataSet: opening, incremental fetch, record navigation, field access, listeners, master-detail and
// query by example.
#include "access/DataSet.h"

#include "access/DataSetListener.h"
#include "access/MasterDetailLink.h"
#include "access/OracleError.h"
#include "access/QueryByExample.h"
#include "access/SelectText.h"
#include "access/Session.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace dbaccess {

DataSet::DataSet(Session& session) : SqlStatement(session) {}

DataSet::~DataSet() {
    masterLink_.reset();
    notify([this](DataSetListener& l) { l.dataSetDestroyed(*this); });
}

void DataSet::notify(const std::function<void(DataSetListener&)>& call) {
    // A listener may add or remove listeners while it is told.
    const std::vector<DataSetListener*> listeners = listeners_;
    for (DataSetListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            call(*listener);
}

void DataSet::addListener(DataSetListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void DataSet::removeListener(DataSetListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

QString DataSet::effectiveText(VariableList& variables) const {
    QStringList conditions;
    if (masterLink_ && !masterLink_->detailFields().isEmpty()) {
        masterLink_->bind(variables);
        conditions << masterLink_->condition();
    }
    const QString text = conditions.isEmpty() ? sqlText() : SelectText(sqlText()).withCondition(conditions.join(QStringLiteral(" and ")));
    // Conditions by example apply to the rows as the query gives them, computed columns and
    // groups included: the query becomes an inline view.
    const QString example = QueryByExample::build(example_, variables);
    if (example.isEmpty())
        return text;
    return QStringLiteral("select * from (\n") + text + QStringLiteral("\n) where ") + example;
}

void DataSet::open() {
    runRead(*takeOpen());
}

void DataSet::runRead(RecordRead& read) {
    try {
        read.run();
    } catch (...) {
        failRead(read);
        throw;
    }
    finishRead(read);
}

std::shared_ptr<RecordRead> DataSet::takeOpen() {
    const bool ownVariables = masterLink_ && masterLink_->detailFields().isEmpty();
    if (ownVariables)
        masterLink_->bind(variables_);
    std::shared_ptr<RecordRead> read;
    if ((masterLink_ && !ownVariables) || !example_.isEmpty()) {
        VariableList variables = variables_;
        const QString text = effectiveText(variables);
        read.reset(new RecordRead(session(), text, std::move(variables)));
    } else {
        read.reset(new RecordRead(session(), sqlText(), variables_));
        read->ownText_ = true;
        read->shape_ = shape();
    }
    read->firstRows_ = queryAllRecords_ ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(readBuffer_);
    read->generation_ = generation_;
    if (masterLink_)
        read->masterValues_ = masterLink_->masterValues();
    return read;
}

bool DataSet::finishRead(RecordRead& read) {
    if (read.generation_ != generation_)
        return false;
    notify([this](DataSetListener& l) { l.dataSetAboutToReset(*this); });
    resetRows();
    kind_ = read.outcome_.kind;
    if (read.ownText_) {
        shape() = read.shape_;
        // A block's OUT values land in the variables, as they do when it runs at once.
        if (kind_ != StatementKind::Query)
            variables_ = read.variables_;
    }
    rowsProcessed_ = read.outcome_.rowsProcessed;
    open_ = true;
    state_ = DataSetState::Browse;
    if (read.cursor_) {
        fields_ = read.fields_;
        store_ = std::move(read.store_);
        cursor_ = read.cursor_;
        // The listeners hear of the open as a whole, not of its first rows.
        std::vector<DataSetListener*> listeners;
        listeners.swap(listeners_);
        addFetched(std::move(read.records_));
        listeners_.swap(listeners);
        current_ = records_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = records_.empty();
    }
    if (masterLink_) {
        masterLink_->markBound(read.masterValues_);
        masterLink_->setFollowing(true);
    }
    notify([this](DataSetListener& l) { l.dataSetReset(*this); });
    if (read.keepRecNo_ > 1)
        setRecNo(read.keepRecNo_);
    return true;
}

void DataSet::failRead(const RecordRead& read) {
    if (read.generation_ != generation_)
        return;
    notify([this](DataSetListener& l) { l.dataSetAboutToReset(*this); });
    resetRows();
    notify([this](DataSetListener& l) { l.dataSetReset(*this); });
}

void DataSet::attach(std::shared_ptr<CursorBackend> cursor) {
    notify([this](DataSetListener& l) { l.dataSetAboutToReset(*this); });
    resetRows();
    open_ = true;
    attached_ = true;
    state_ = DataSetState::Browse;
    kind_ = StatementKind::Query;
    startReading(std::move(cursor));
    notify([this](DataSetListener& l) { l.dataSetReset(*this); });
}

void DataSet::startReading(std::shared_ptr<CursorBackend> cursor) {
    fields_ = cursor->fields();
    store_.reset(fields_.size());
    cursor_ = std::make_shared<ResultCursor>(session(), std::move(cursor));
    // The listeners hear of the open as a whole, not of its first fetch.
    std::vector<DataSetListener*> listeners;
    listeners.swap(listeners_);
    try {
        if (queryAllRecords_)
            fetchAll();
        else
            fetchMore(readBuffer_);
    } catch (...) {
        listeners_.swap(listeners);
        throw;
    }
    listeners_.swap(listeners);
    current_ = records_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = records_.empty();
}

void DataSet::close() {
    ++generation_;
    if (masterLink_ && !masterLink_->closingForMaster())
        masterLink_->setFollowing(false);
    if (!open_ && records_.empty() && state_ == DataSetState::Inactive)
        return;
    notify([this](DataSetListener& l) { l.dataSetAboutToReset(*this); });
    resetRows();
    notify([this](DataSetListener& l) { l.dataSetReset(*this); });
}

void DataSet::resetRows() {
    ++generation_;
    // Cached changes outlive the rows they were made on, until they are applied or cancelled.
    parkPendingUpdates();
    cursor_.reset();
    cursorLent_ = false;
    fields_.clear();
    records_.clear();
    store_.reset(0);
    editValues_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    open_ = false;
    attached_ = false;
    rowsProcessed_ = 0;
    state_ = DataSetState::Inactive;
}

void DataSet::refresh() {
    if (const std::shared_ptr<RecordRead> read = takeRefresh())
        runRead(*read);
}

std::shared_ptr<RecordRead> DataSet::takeRefresh() {
    // A REF CURSOR cannot be run again; its rows stay as they are.
    if (attached_)
        return nullptr;
    checkBrowseMode();
    const int keep = recNo();
    std::shared_ptr<RecordRead> read = takeOpen();
    read->keepRecNo_ = keep;
    read->firstRows_ = std::max(read->firstRows_, static_cast<std::size_t>(std::max(keep, 0)));
    return read;
}

int DataSet::fetchMore(int count) {
    if (!cursor_ || cursorLent_ || count <= 0)
        return 0;
    return addFetched(RecordRead::fetch(*cursor_, store_, static_cast<std::size_t>(count)));
}

int DataSet::appendRecords(std::vector<QVariantList> rows) {
    std::vector<Record> fetched;
    fetched.reserve(rows.size());
    for (QVariantList& values : rows)
        fetched.push_back(Record{store_.add(std::move(values))});
    return addFetched(std::move(fetched));
}

int DataSet::appendRecords(std::vector<QVariant> values) {
    std::vector<Record> fetched;
    const auto width = static_cast<std::size_t>(store_.width());
    const std::size_t rows = width == 0 ? 0 : values.size() / width;
    fetched.reserve(rows);
    for (std::size_t row = 0; row < rows;) {
        std::vector<QVariant>& buffer = store_.room(rows - row);
        const std::size_t start = buffer.size();
        const std::size_t count = std::min(rows - row, store_.freeRows(buffer));
        const auto from = values.begin() + static_cast<std::ptrdiff_t>(row * width);
        buffer.insert(buffer.end(), std::make_move_iterator(from), std::make_move_iterator(from + static_cast<std::ptrdiff_t>(count * width)));
        for (std::size_t i = 0; i < count; ++i)
            fetched.push_back(Record{buffer.data() + start + i * width});
        row += count;
    }
    return addFetched(std::move(fetched));
}

int DataSet::addFetched(std::vector<Record> fetched) {
    if (!parked_.isEmpty()) {
        std::vector<Record> kept;
        for (Record& record : fetched) {
            bool deleted = false;
            adoptParked(record, deleted);
            if (!deleted)
                kept.push_back(record);
        }
        fetched.swap(kept);
    }
    if (fetched.empty())
        return 0;
    const int first = recordCount();
    const int last = first + static_cast<int>(fetched.size()) - 1;
    notify([&](DataSetListener& l) { l.recordsAboutToBeInserted(*this, first, last); });
    if (records_.empty())
        records_ = std::move(fetched);
    else
        records_.insert(records_.end(), fetched.begin(), fetched.end());
    notify([this](DataSetListener& l) { l.recordsInserted(*this); });
    // The first rows of an empty data set that arrive later make a current record.
    if (current_ < 0) {
        eof_ = false;
        setCurrent(0);
    }
    return last - first + 1;
}

std::shared_ptr<ResultCursor> DataSet::lendCursor() {
    if (!canFetchMore())
        return nullptr;
    cursorLent_ = true;
    return cursor_;
}

bool DataSet::canFetchMore() const {
    return cursor_ && !cursorLent_ && !cursor_->exhausted();
}

void DataSet::fetchAll() {
    fetchMore(std::numeric_limits<int>::max());
}

void DataSet::setCurrent(int row) {
    if (row == current_)
        return;
    current_ = row;
    notify([this](DataSetListener& l) { l.currentChanged(*this, current_); });
}

void DataSet::first() {
    checkBrowseMode();
    bof_ = true;
    eof_ = records_.empty();
    setCurrent(records_.empty() ? -1 : 0);
}

void DataSet::next() {
    checkBrowseMode();
    if (records_.empty()) {
        eof_ = true;
        return;
    }
    if (current_ + 1 >= recordCount() && canFetchMore())
        fetchMore(readBuffer_);
    if (current_ + 1 < recordCount()) {
        bof_ = false;
        eof_ = false;
        setCurrent(current_ + 1);
    } else {
        eof_ = true;
    }
}

void DataSet::prior() {
    checkBrowseMode();
    if (current_ > 0) {
        eof_ = false;
        bof_ = false;
        setCurrent(current_ - 1);
    } else {
        bof_ = true;
    }
}

void DataSet::last() {
    checkBrowseMode();
    fetchAll();
    eof_ = true;
    bof_ = records_.empty();
    setCurrent(recordCount() - 1);
}

void DataSet::setRecNo(int recNo) {
    if (recNo < 1)
        return;
    checkBrowseMode();
    if (recNo > recordCount())
        fetchMore(recNo - recordCount());
    if (records_.empty())
        return;
    const int row = std::min(recNo, recordCount()) - 1;
    bof_ = row == 0;
    eof_ = false;
    setCurrent(row);
}

int DataSet::moveBy(int distance) {
    if (records_.empty() || distance == 0)
        return 0;
    const int from = current_;
    if (distance > 0) {
        const qint64 wanted = static_cast<qint64>(current_) + distance + 1;
        if (wanted > recordCount() && canFetchMore())
            fetchMore(static_cast<int>(std::min<qint64>(wanted - recordCount(), std::numeric_limits<int>::max())));
        const int target = static_cast<int>(std::min<qint64>(wanted, recordCount()));
        setRecNo(target);
        eof_ = wanted > recordCount();
    } else {
        setRecNo(std::max(1, current_ + 1 + distance));
        bof_ = current_ + 1 + distance <= 1;
    }
    return current_ - from;
}

void DataSet::describe() {
    if (open_)
        return;
    fields_ = describeText();
}

Field DataSet::field(int row, int index) const {
    int count = 0;
    const QVariant* values = valuesOf(row, count);
    return fieldOf(index, values, count);
}

FieldView DataSet::fieldView(int row, int index) const {
    int count = 0;
    const QVariant* values = valuesOf(row, count);
    return fieldViewOf(index, values, count);
}

FieldView DataSet::fieldView(int index) const {
    return fieldView(current_, index);
}

FieldView DataSet::fieldView(const QString& name) const {
    return fieldView(current_, existingFieldIndex(name));
}

const QVariant* DataSet::valuesOf(int row, int& count) const {
    const bool editing = row == current_ && row >= 0 && state_ != DataSetState::Browse && state_ != DataSetState::Inactive;
    if (editing) {
        count = static_cast<int>(editValues_.size());
        return editValues_.constData();
    }
    count = store_.width();
    return row >= 0 && row < recordCount() ? records_[static_cast<std::size_t>(row)].values : nullptr;
}

Field DataSet::field(int index) const {
    return field(current_, index);
}

Field DataSet::field(const QString& name) const {
    return field(current_, existingFieldIndex(name));
}

// --- Master-detail ---------------------------------------------------------------------

void DataSet::setMaster(DataSet* master, const QString& masterFields, const QString& detailFields) {
    masterLink_.reset();
    if (!master)
        return;
    if (master == this)
        throw OracleError(0, QStringLiteral("A data set cannot be its own master"));
    const auto names = [](const QString& list) {
        QStringList out;
        for (const QString& name : list.split(u';', Qt::SkipEmptyParts))
            out << name.trimmed();
        return out;
    };
    masterLink_ = std::make_unique<MasterDetailLink>(*this, *master, names(masterFields), names(detailFields));
    masterLink_->setFollowing(open_);
}

void DataSet::reopenForMaster() {
    const std::vector<DataSetListener*> listeners = listeners_;
    for (DataSetListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end() && listener->reopenForMaster(*this))
            return;
    open();
}

DataSet* DataSet::master() const {
    return masterLink_ ? masterLink_->master() : nullptr;
}

QString DataSet::masterFields() const {
    return masterLink_ ? masterLink_->masterFields().join(u';') : QString();
}

QString DataSet::detailFields() const {
    return masterLink_ ? masterLink_->detailFields().join(u';') : QString();
}

// --- Query by example ------------------------------------------------------------------

void DataSet::enterQueryByExample() {
    if (state_ == DataSetState::QueryByExample)
        return;
    checkBrowseMode();
    const QList<FieldDef> fields = fields_.isEmpty() ? describeText() : fields_;
    QVariantList conditions;
    for (const FieldDef& def : fields) {
        QVariant condition;
        for (const ExampleCondition& entry : std::as_const(example_))
            if (entry.field.compare(def.name, Qt::CaseInsensitive) == 0 && !entry.condition.isEmpty())
                condition = entry.condition;
        conditions << condition;
    }
    notify([this](DataSetListener& l) { l.dataSetAboutToReset(*this); });
    // The conditions are edited as the one record of the data set, as the navigator shows them.
    resetRows();
    fields_ = fields;
    store_.reset(fields_.size());
    records_.push_back(Record{store_.add(conditions)});
    editValues_ = conditions;
    current_ = 0;
    state_ = DataSetState::QueryByExample;
    notify([this](DataSetListener& l) { l.dataSetReset(*this); });
}

void DataSet::executeQueryByExample() {
    if (const std::shared_ptr<RecordRead> read = takeQueryByExample())
        runRead(*read);
}

std::shared_ptr<RecordRead> DataSet::takeQueryByExample() {
    if (state_ != DataSetState::QueryByExample)
        return nullptr;
    QList<ExampleCondition> example;
    for (int i = 0; i < fields_.size() && i < editValues_.size(); ++i) {
        const QString condition = editValues_[i].toString().trimmed();
        if (!condition.isEmpty())
            example.append({fields_[i].name, condition});
    }
    example_ = example;
    return takeOpen();
}

} // namespace dbaccess
