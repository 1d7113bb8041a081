// DataSetModel: rows, cells, editing and incremental fetch over a data set.
#include "ui/DataSetModel.h"

#include "access/Session.h"
#include "ui/FieldText.h"
#include "ui/SessionQueue.h"
#include "ui/SessionReach.h"
#include "ui/StatementRunner.h"

#include <QPointer>
#include <QWidget>

#include <utility>

namespace ui {

using dbaccess::DataSetState;
using dbaccess::FieldType;

namespace {
// How soon a fetch that found the session held tries again.
constexpr int kFetchRetryMs = 100;
}

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent), writer_(new StatementRunner(this)), reader_(new StatementRunner(this)) {
    connect(writer_, &StatementRunner::succeeded, this, [this](quint64 run) { writeEnded(run, nullptr); });
    connect(writer_, &StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { writeEnded(run, &error); });
    connect(reader_, &StatementRunner::succeeded, this, [this](quint64 run) { readEnded(run, nullptr); });
    connect(reader_, &StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { readEnded(run, &error); });
    fetchRetry_.setSingleShot(true);
    fetchRetry_.setInterval(kFetchRetryMs);
    connect(&fetchRetry_, &QTimer::timeout, this, [this] { fetchMore(QModelIndex()); });
    editRetry_.setSingleShot(true);
    editRetry_.setInterval(kFetchRetryMs);
    connect(&editRetry_, &QTimer::timeout, this, &DataSetModel::retryWaitingEdit);
}

DataSetModel::~DataSetModel() {
    // A write still waiting for the session goes without breaking the call of the window that
    // holds it; one under way is broken as the runner ends.
    if (write_ && write_->reach->giveUp())
        writer_->spareSession();
    if (read_ && read_->reach->giveUp())
        reader_->spareSession();
    if (dbaccess::DataSet* shown = std::exchange(dataSet_, nullptr)) {
        shown->removeListener(this);
        // The data set stays with its window: its record takes typing again.
        if (write_)
            shown->endWrite(false);
    }
}

void DataSetModel::setDataSet(dbaccess::DataSet* dataSet) {
    if (dataSet == dataSet_)
        return;
    dropWaitingEdit();
    dropRead();
    dropWrite();
    reopenQueued_ = false;
    beginResetModel();
    if (dataSet_)
        dataSet_->removeListener(this);
    dataSet_ = dataSet;
    sortColumn_ = -1;
    if (dataSet_)
        dataSet_->addListener(this);
    resolveColumns();
    endResetModel();
    emit columnsChanged();
    emit dataSetStateChanged(state());
    emit currentRowChanged(currentRow());
}

void DataSetModel::setColumns(QList<GridColumn> columns) {
    beginResetModel();
    customColumns_ = !columns.isEmpty();
    columns_ = std::move(columns);
    resolveColumns();
    endResetModel();
    emit columnsChanged();
}

void DataSetModel::resolveColumns() {
    const bool hasFields = dataSet_ && dataSet_->fieldCount() > 0;
    if (!customColumns_) {
        columns_.clear();
        for (int i = 0; hasFields && i < dataSet_->fieldCount(); ++i) {
            const QString& name = dataSet_->fieldDefs()[i].name;
            GridColumn column{name, name};
            column.width = defaultColumnWidths_.value(name, 0);
            columns_ << column;
        }
    }
    fieldOfColumn_.clear();
    for (const GridColumn& column : std::as_const(columns_))
        fieldOfColumn_ << (hasFields ? dataSet_->fieldIndex(column.fieldName) : -1);
}

void DataSetModel::storeWidth(int column, int width) {
    columns_[column].width = width;
    // Default columns come and go with the fields; a width given to one stays with its field name.
    if (!customColumns_)
        defaultColumnWidths_.insert(columns_[column].fieldName, width);
}

void DataSetModel::setColumnWidth(int column, int width) {
    if (column < 0 || column >= columns_.size() || columns_[column].width == width)
        return;
    storeWidth(column, width);
    emit columnWidthChanged(column, width);
}

void DataSetModel::setColumnWidths(const QList<QPair<int, int>>& widths) {
    bool changed = false;
    for (const auto& [column, width] : widths) {
        if (column >= 0 && column < columns_.size() && columns_[column].width != width) {
            storeWidth(column, width);
            changed = true;
        }
    }
    if (changed)
        emit columnsChanged();
}

int DataSetModel::fieldIndex(int column) const {
    return column >= 0 && column < fieldOfColumn_.size() ? fieldOfColumn_[column] : -1;
}

void DataSetModel::setDateFormat(const QString& format) {
    dateFormat_ = format;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

const QString& DataSetModel::dateFormat() const {
    if (!dateFormat_.isEmpty() || !dataSet_)
        return dateFormat_;
    return dataSet_->session().dateFormat();
}

void DataSetModel::setReadOnly(bool on) {
    readOnly_ = on;
}

dbaccess::Field DataSetModel::field(int row, int column) const {
    const dbaccess::FieldView view = fieldView(row, column);
    return dbaccess::Field(view.def(), view.value(), view.dateFormat());
}

dbaccess::FieldView DataSetModel::fieldView(int row, int column) const {
    static const QVariant null;
    const int index = fieldIndex(column);
    if (!dataSet_ || index < 0)
        return dbaccess::FieldView(noField_, null, dateFormat());
    const dbaccess::FieldView held = dataSet_->fieldView(row, index);
    return dbaccess::FieldView(held.def(), held.value(), dateFormat());
}

dbaccess::Field DataSetModel::field(int row, const QString& fieldName) const {
    for (int column = 0; column < columns_.size(); ++column)
        if (columns_[column].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return field(row, column);
    // A field the grid does not show is still a field of the row.
    const int index = dataSet_ ? dataSet_->fieldIndex(fieldName) : -1;
    if (index < 0)
        return dbaccess::Field(noField_, QVariant(), dateFormat());
    const dbaccess::Field held = dataSet_->field(row, index);
    return dbaccess::Field(held.def(), held.value(), dateFormat());
}

template <class Call>
bool DataSetModel::guarded(Call call) {
    if (!dataSet_)
        return false;
    try {
        call();
        return true;
    } catch (const dbaccess::OracleError& error) {
        emit errorOccurred(error);
        return false;
    }
}

int DataSetModel::currentRow() const {
    return dataSet_ ? dataSet_->recNo() - 1 : -1;
}

bool DataSetModel::setCurrentRow(int row) {
    if (!dataSet_ || row == currentRow() || row < 0)
        return dataSet_ && row == currentRow();
    // Leaving an edited row posts it, handlers included; the move waits for the post's answer.
    if (!postOrRetry([this, row] { setCurrentRow(row); }))
        return false;
    return guarded([&] { dataSet_->setRecNo(row + 1); }) && currentRow() == row;
}

int DataSetModel::moveCurrentBy(int distance) {
    int moved = 0;
    if (distance != 0 && postOrRetry([this, distance] { moveCurrentBy(distance); }))
        guarded([&] { moved = dataSet_->moveBy(distance); });
    return moved;
}

DataSetState DataSetModel::state() const {
    return dataSet_ ? dataSet_->state() : DataSetState::Inactive;
}

bool DataSetModel::editing() const {
    const DataSetState now = state();
    return now == DataSetState::Edit || now == DataSetState::Insert;
}

bool DataSetModel::post() {
    return postOrRetry({});
}

bool DataSetModel::postOrRetry(std::function<void()> retry) {
    if (!dataSet_)
        return false;
    // A row whose edit waits for its lock keeps the current record until the edit has begun.
    if (waitingEdit_)
        return false;
    if (writing()) {
        afterWrite(std::move(retry));
        return false;
    }
    if (!editing())
        return true;
    // The record's rows are about to be read again: they take no post.
    if (reading())
        return false;
    // Every view of the record hands over what its editors hold, not only this one's.
    if (!dataSet_->handOverTyped())
        return false;
    if (events_.beforePost && !events_.beforePost())
        return false;
    if (!editing())
        return true;   // the handler ended the edit itself
    return writeRecord(&dbaccess::DataSet::takePost, &dbaccess::DataSet::finishPost, false, std::move(retry));
}

bool DataSetModel::writeRecord(TakeWrite take, FinishWrite finish, bool deletion, std::function<void()> then) {
    std::shared_ptr<dbaccess::RecordWrite> write;
    if (!guarded([&] { write = (dataSet_->*take)(); }))
        return false;
    if (!write || !write->needsServer()) {
        if (write && !guarded([&] { (dataSet_->*finish)(*write); }))
            return false;
        writeDone(deletion);
        return true;
    }
    // The window's after-handler comes first once the server has taken it, then what waits for it.
    QPointer<DataSetModel> guard(this);
    dbaccess::DataSet* on = dataSet_;
    dataSet_->afterWrite([guard, on, deletion](bool succeeded) {
        if (succeeded && guard && guard->dataSet_ == on)
            guard->writeDone(deletion);
    });
    afterWrite(std::move(then));
    dbaccess::Session& session = dataSet_->session();
    auto reach = std::make_shared<SessionReach>();
    const quint64 run = writer_->run(session, SessionReach::reaching(reach, session, holderName(), [write] { write->run(); }));
    write_ = PendingWrite{run, std::move(write), std::move(reach), finish, deletion};
    return false;
}

void DataSetModel::writeEnded(quint64 run, const dbaccess::OracleError* error) {
    if (!write_ || write_->run != run)
        return;
    PendingWrite ended = std::move(*write_);
    write_.reset();
    if (!dataSet_) {
        emit writingChanged(false);
        emit writeFinished(false);
        return;
    }
    // A write that failed after the row was written (its commit) still shows in the record.
    if (ended.write->written())
        guarded([&] { (dataSet_->*ended.finish)(*ended.write); });
    // The after-handler and what waits for the write follow only when it succeeded.
    dataSet_->endWrite(!error);
    if (error) {
        emit errorOccurred(*error);
        emit writeFinished(false);
        return;
    }
    emit writeFinished(true);
}

void DataSetModel::writeDone(bool deletion) {
    const auto& after = deletion ? events_.afterDelete : events_.afterPost;
    if (after)
        after();
}

void DataSetModel::afterWrite(std::function<void()> retry) {
    if (!retry || !dataSet_)
        return;
    QPointer<DataSetModel> guard(this);
    dbaccess::DataSet* on = dataSet_;
    dataSet_->afterWrite([guard, on, retry = std::move(retry)](bool succeeded) {
        if (succeeded && guard && guard->dataSet_ == on)
            retry();
    });
}

void DataSetModel::dropWrite() {
    if (!write_)
        return;
    if (write_->reach->giveUp())
        writer_->spareSession();
    writer_->forget();
    write_.reset();
    if (dataSet_)
        dataSet_->endWrite(false);
    else
        emit writingChanged(false);
}

void DataSetModel::writeStateChanged(dbaccess::DataSet&) {
    emit writingChanged(writing());
}

bool DataSetModel::handOverTyped(dbaccess::DataSet&) {
    updateFailed_ = false;
    emit updatingRecord();
    return !updateFailed_;
}

// --- Reading on the worker -----------------------------------------------------------------

bool DataSetModel::startRead(const std::function<std::shared_ptr<dbaccess::RecordRead>()>& take) {
    if (!dataSet_)
        return false;
    std::shared_ptr<dbaccess::RecordRead> read;
    if (!guarded([&] { read = take(); }))
        return false;
    if (!read)
        return true;
    const bool wasReading = reading();
    dropRead(true);
    dbaccess::Session& session = dataSet_->session();
    auto reach = std::make_shared<SessionReach>();
    const quint64 run = reader_->run(session, SessionReach::reaching(reach, session, holderName(), [read] { read->run(); }));
    read_ = PendingRead{run, std::move(read), std::move(reach)};
    if (!wasReading)
        emit commandWaitingChanged(true);
    return false;
}

void DataSetModel::readEnded(quint64 run, const dbaccess::OracleError* error) {
    if (!read_ || read_->run != run)
        return;
    const std::shared_ptr<dbaccess::RecordRead> read = std::move(read_->read);
    read_.reset();
    if (dataSet_) {
        if (error)
            dataSet_->failRead(*read);
        else
            guarded([&] { dataSet_->finishRead(*read); });
    }
    emit commandWaitingChanged(false);
    if (error && dataSet_)
        emit errorOccurred(*error);
}

void DataSetModel::dropRead(bool quiet) {
    if (!read_)
        return;
    // A read that reached the session runs on until its call returns; nobody waits for it.
    if (read_->reach->giveUp())
        reader_->spareSession();
    reader_->forget();
    read_.reset();
    if (!quiet)
        emit commandWaitingChanged(false);
}

void DataSetModel::cancelRead() {
    if (!read_)
        return;
    // Only the read's own call is broken: one that still waits for the session is given up.
    if (read_->reach->reached())
        reader_->cancel();
    else
        dropRead();
}

bool DataSetModel::reopenForMaster(dbaccess::DataSet&) {
    // The detail's record on its way to the server is written before its rows are read again.
    if (writing()) {
        if (!reopenQueued_) {
            reopenQueued_ = true;
            QPointer<DataSetModel> guard(this);
            dbaccess::DataSet* on = dataSet_;
            dataSet_->afterWrite([guard, on](bool) {
                if (!guard || guard->dataSet_ != on)
                    return;
                guard->reopenQueued_ = false;
                guard->startRead([on] { return on->takeOpen(); });
            });
        }
        return true;
    }
    startRead([this] { return dataSet_->takeOpen(); });
    return true;
}

QString DataSetModel::holderName() const {
    for (QObject* owner = parent(); owner; owner = owner->parent())
        if (auto* widget = qobject_cast<QWidget*>(owner))
            return SessionQueue::holderName(*widget->window());
    return QString();
}

bool DataSetModel::cancel() {
    dropWaitingEdit();
    if (write_) {
        // The statements under way cannot be taken back: they are broken, and fail.
        if (write_->reach->reached()) {
            writer_->cancel();
            return false;
        }
        dropWrite();
    }
    // Another view's write of the record ends by itself (or by that view's cancel).
    if (writing())
        return false;
    // Leaving query by example reads the rows again under the conditions that were in force;
    // while that (or an executed query) is on its way, cancel breaks it.
    if (state() == DataSetState::QueryByExample) {
        if (reading()) {
            cancelRead();
            return false;
        }
        return startRead([this] { return dataSet_->takeOpen(); });
    }
    return guarded([&] { dataSet_->cancel(); });
}

bool DataSetModel::insertRecord() {
    return addRecord(&dbaccess::DataSet::insert);
}

bool DataSetModel::appendRecord() {
    return addRecord(&dbaccess::DataSet::append);
}

bool DataSetModel::addRecord(void (dbaccess::DataSet::*add)()) {
    if (!postOrRetry([this, add] { addRecord(add); }) || reading() || !guarded([&] { (dataSet_->*add)(); }))
        return false;
    if (events_.afterInsert)
        events_.afterInsert();
    return true;
}

bool DataSetModel::editLocksRow() const {
    const int row = currentRow();
    return dataSet_->lockingMode() == dbaccess::LockingMode::Immediate && state() == DataSetState::Browse
        && !dataSet_->isEmpty() && row >= 0 && dataSet_->recordStatus(row) != dbaccess::RecordStatus::Inserted;
}

bool DataSetModel::editRecord() {
    if (!dataSet_)
        return false;
    if (writing() || reading())
        return false;
    if (editing())
        return true;
    if (waitingEdit_)
        return waitingEdit_->row == currentRow();
    // The row lock would wait for the statement of the window that holds the session: the edit
    // waits for it on the timer instead, and begins once the lock is got.
    if (editLocksRow() && dataSet_->session().isHeldElsewhere()) {
        waitingEdit_ = WaitingEdit{currentRow(), {}};
        editRetry_.start();
        emit editWaitingChanged(true);
        return true;
    }
    return beginEdit();
}

void DataSetModel::retryWaitingEdit() {
    if (!waitingEdit_)
        return;
    if (!dataSet_ || state() != DataSetState::Browse || currentRow() != waitingEdit_->row) {
        dropWaitingEdit();
        return;
    }
    if (dataSet_->session().isHeldElsewhere()) {
        editRetry_.start();
        return;
    }
    const WaitingEdit edit = std::move(*waitingEdit_);
    waitingEdit_.reset();
    emit editWaitingChanged(false);
    if (!beginEdit()) {
        // The lock was refused (another session holds the row): what was typed goes back.
        emit dataSetStateChanged(state());
        return;
    }
    for (const auto& [fieldAt, value] : edit.values)
        guarded([&] { dataSet_->setFieldValue(fieldAt, value); });
}

void DataSetModel::dropWaitingEdit() {
    editRetry_.stop();
    if (!waitingEdit_)
        return;
    waitingEdit_.reset();
    emit editWaitingChanged(false);
}

bool DataSetModel::beginEdit() {
    if (!guarded([&] { dataSet_->edit(); }) || !editing())
        return false;
    const auto& after = state() == DataSetState::Insert ? events_.afterInsert : events_.afterEdit;
    if (after)
        after();
    return true;
}

bool DataSetModel::deleteRecord() {
    if (!dataSet_ || writing() || reading())
        return false;
    if (state() == DataSetState::Insert)
        return cancel();
    if (dataSet_->isEmpty() || state() == DataSetState::Inactive)
        return false;
    if (events_.beforeDelete && !events_.beforeDelete())
        return false;
    return writeRecord(&dbaccess::DataSet::takeDeletion, &dbaccess::DataSet::finishDeletion, true, {});
}

bool DataSetModel::refresh() {
    return postOrRetry([this] { refresh(); }) && startRead([this] { return dataSet_->takeRefresh(); });
}

bool DataSetModel::enterQueryByExample() {
    return postOrRetry([this] { enterQueryByExample(); }) && !reading() && guarded([&] { dataSet_->enterQueryByExample(); });
}

bool DataSetModel::executeQueryByExample() {
    return !writing() && startRead([this] { return dataSet_->takeQueryByExample(); });
}

void DataSetModel::reportInvalidValue(const dbaccess::FieldDef& def, const QString& text) {
    emit errorOccurred(dbaccess::OracleError(
        0, QStringLiteral("'%1' is not a valid %2").arg(text, def.type == FieldType::Date ? QStringLiteral("date") : QStringLiteral("number"))));
}

bool DataSetModel::setCurrentValue(int fieldAt, const QVariant& value) {
    // The record being written takes no typing until the server has answered (in no view of
    // it), nor do rows about to be read again.
    if (writing() || reading() || !editRecord())
        return false;
    if (waitingEdit_) {
        waitingEdit_->values.emplace_back(fieldAt, value);
        return true;
    }
    return guarded([&] { dataSet_->setFieldValue(fieldAt, value); });
}

bool DataSetModel::setFieldText(const QString& fieldName, const QString& text) {
    const int fieldAt = dataSet_ ? dataSet_->fieldIndex(fieldName) : -1;
    if (fieldAt < 0)
        return false;
    const dbaccess::FieldDef def = dataSet_->fieldDefs()[fieldAt];
    const std::optional<QVariant> typed = FieldText::value(def, text, dateFormat());
    if (!typed) {
        updateFailed_ = true;
        reportInvalidValue(def, text);
        return false;
    }
    if (!setCurrentValue(fieldAt, *typed)) {
        updateFailed_ = true;
        return false;
    }
    return true;
}

bool DataSetModel::setFieldValue(const QString& fieldName, const QVariant& value) {
    const int fieldAt = dataSet_ ? dataSet_->fieldIndex(fieldName) : -1;
    return fieldAt >= 0 && setCurrentValue(fieldAt, value);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || resetting_)
        return 0;
    return dataSet_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataSet_ || fieldIndex(index.column()) < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const dbaccess::FieldView value = fieldView(index.row(), index.column());
        if (state() == DataSetState::QueryByExample)
            return value.value().toString();
        return role == Qt::DisplayRole ? FieldText::display(value) : FieldText::edit(value);
    }
    case Qt::TextAlignmentRole: {
        const FieldType type = dataSet_->fieldDefs()[fieldIndex(index.column())].type;
        const bool number = type == FieldType::Integer || type == FieldType::Float;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QVariant();
    const GridColumn& column = columns_[section];
    switch (role) {
    case Qt::DisplayRole:
        return column.title.isEmpty() ? column.fieldName : column.title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.titleAlignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int fieldAt = fieldIndex(index.column());
    if (!index.isValid() || !dataSet_ || fieldAt < 0 || readOnly_ || writing() || reading())
        return flags;
    const dbaccess::FieldDef& def = dataSet_->fieldDefs()[fieldAt];
    const bool qbe = state() == DataSetState::QueryByExample;
    if (qbe ? def.type != FieldType::Blob : (dataSet_->canModify() && FieldText::editableInCell(def)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int fieldAt = fieldIndex(index.column());
    if (role != Qt::EditRole || !index.isValid() || !dataSet_ || fieldAt < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (state() == DataSetState::QueryByExample)
        return guarded([&] { dataSet_->setFieldValue(fieldAt, value.toString()); });
    const dbaccess::FieldDef def = dataSet_->fieldDefs()[fieldAt];
    const std::optional<QVariant> typed = FieldText::value(def, value.toString(), dateFormat());
    if (!typed) {
        reportInvalidValue(def, value.toString());
        return false;
    }
    return setCurrentRow(index.row()) && setCurrentValue(fieldAt, *typed);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && dataSet_ && !resetting_ && dataSet_->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // Another window's statement holds the session: the window never waits for it, the rows come
    // once it lets go.
    if (dataSet_->session().isHeldElsewhere()) {
        if (!fetchRetry_.isActive())
            fetchRetry_.start();
        return;
    }
    guarded([&] { dataSet_->fetchMore(dataSet_->readBuffer()); });
}

void DataSetModel::fetchAllNow() {
    if (canFetchMore(QModelIndex()))
        guarded([&] { dataSet_->fetchAll(); });
}

// --- What the data set tells -------------------------------------------------------------

void DataSetModel::dataSetAboutToReset(dbaccess::DataSet&) {
    if (resetting_++ == 0)
        beginResetModel();
}

void DataSetModel::dataSetReset(dbaccess::DataSet&) {
    if (--resetting_ > 0)
        return;
    sortColumn_ = -1;
    const int columnsBefore = static_cast<int>(columns_.size());
    resolveColumns();
    endResetModel();
    if (!customColumns_ || columnsBefore != columns_.size())
        emit columnsChanged();
    emit dataSetStateChanged(state());
    emit currentRowChanged(currentRow());
}

void DataSetModel::recordsAboutToBeInserted(dbaccess::DataSet&, int first, int last) {
    if (!resetting_)
        beginInsertRows(QModelIndex(), first, last);
}

void DataSetModel::recordsInserted(dbaccess::DataSet&) {
    if (!resetting_)
        endInsertRows();
}

void DataSetModel::recordsAboutToBeRemoved(dbaccess::DataSet&, int first, int last) {
    if (!resetting_)
        beginRemoveRows(QModelIndex(), first, last);
}

void DataSetModel::recordsRemoved(dbaccess::DataSet&) {
    if (!resetting_)
        endRemoveRows();
}

void DataSetModel::recordsAboutToBeReordered(dbaccess::DataSet&) {
    if (!resetting_)
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataSetModel::recordsReordered(dbaccess::DataSet&) {
    if (resetting_)
        return;
    // What views remember by index (the current cell, the selection) moves with its record
    // when the order is the model's own; otherwise it is dropped.
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList moved(kept.size());
    if (reordering_) {
        std::vector<int> newRow(reordering_->size(), -1);
        for (std::size_t to = 0; to < reordering_->size(); ++to)
            newRow[static_cast<std::size_t>((*reordering_)[to])] = static_cast<int>(to);
        for (int i = 0; i < kept.size(); ++i) {
            const int row = kept[i].row();
            if (row >= 0 && row < static_cast<int>(newRow.size()))
                moved[i] = index(newRow[static_cast<std::size_t>(row)], kept[i].column());
        }
    }
    changePersistentIndexList(kept, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool DataSetModel::applySortOrder(int column, Qt::SortOrder sortOrder, const std::vector<int>& order) {
    if (column < 0 || column >= columns_.size() || writing() || reading() || !post())
        return false;
    reordering_ = &order;
    const bool done = guarded([&] { dataSet_->reorderRecords(order); });
    reordering_ = nullptr;
    if (!done)
        return false;
    sortColumn_ = column;
    sortOrder_ = sortOrder;
    emit headerDataChanged(Qt::Horizontal, column, column);
    return true;
}

void DataSetModel::recordChanged(dbaccess::DataSet&, int row) {
    if (resetting_ || row < 0 || row >= rowCount() || columns_.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DataSetModel::currentChanged(dbaccess::DataSet&, int row) {
    if (resetting_)
        return;
    emit currentRowChanged(row);
}

void DataSetModel::stateChanged(dbaccess::DataSet&) {
    if (resetting_)
        return;
    emit dataSetStateChanged(state());
    const int row = currentRow();
    if (row >= 0)
        emit headerDataChanged(Qt::Vertical, row, row);
}

void DataSetModel::dataSetDestroyed(dbaccess::DataSet&) {
    dropWaitingEdit();
    dropRead();
    // The data set goes with whatever waits for its write.
    dbaccess::DataSet* going = std::exchange(dataSet_, nullptr);
    dropWrite();
    dataSet_ = going;
    reopenQueued_ = false;
    beginResetModel();
    dataSet_ = nullptr;
    resetting_ = 0;
    resolveColumns();
    endResetModel();
}

} // namespace ui
