// DataSetMemo: the current record's field, the whole text, in a memo nobody types into.
#include "ui/DataSetMemo.h"

#include "ui/FieldText.h"

namespace ui {

DataSetMemo::DataSetMemo(QWidget* parent) : QPlainTextEdit(parent) { setReadOnly(true); }

void DataSetMemo::setSource(DataSetModel* model, const QString& fieldName) {
    for (const QMetaObject::Connection& connection : std::as_const(modelConnections_)) disconnect(connection);
    modelConnections_.clear();
    model_ = model;
    fieldName_ = fieldName;
    if (model_) {
        const auto show = [this] { showField(); };
        modelConnections_ << connect(model_, &DataSetModel::currentRowChanged, this, show)
                          << connect(model_, &QAbstractItemModel::modelReset, this, show)
                          << connect(model_, &QAbstractItemModel::dataChanged, this, show)
                          << connect(model_, &QAbstractItemModel::rowsRemoved, this, show);
    }
    showField();
}

void DataSetMemo::showField() {
    const int row = model_ ? model_->currentRow() : -1;
    setPlainText(row >= 0 ? FieldText::edit(model_->field(row, fieldName_)) : QString());
}

} // namespace ui
