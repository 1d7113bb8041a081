// DataSetComboBox: the current record's field in an editable combo box.
#include "ui/DataSetComboBox.h"

#include "access/DataSet.h"
#include "ui/FieldText.h"

#include <QLineEdit>

namespace ui {

using dbaccess::DataSetState;

DataSetComboBox::DataSetComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentTextChanged, this, &DataSetComboBox::changed);
}

void DataSetComboBox::setSource(DataSetModel* model, const QString& fieldName) {
    disconnect(handOverConnection_);
    model_ = model;
    fieldName_ = fieldName;
    typed_ = false;
    follower_.follow(model_, this, [this] { showField(); });
    if (model_) handOverConnection_ = connect(model_, &DataSetModel::updatingRecord, this, &DataSetComboBox::handOver);
    showField();
}

void DataSetComboBox::showField() {
    const dbaccess::DataSet* data = model_ ? model_->dataSet() : nullptr;
    const DataSetState state = model_ ? model_->state() : DataSetState::Inactive;
    if (state != DataSetState::Edit && state != DataSetState::Insert) typed_ = false;
    const bool readOnly = !data || !data->canModify() || model_->readOnly() || data->fieldIndex(fieldName_) < 0;
    lineEdit()->setReadOnly(readOnly);
    setEnabled(!readOnly);
    if (typed_) return;
    const int row = model_ ? model_->currentRow() : -1;
    showing_ = true;
    setCurrentText(row >= 0 ? FieldText::edit(model_->field(row, fieldName_)) : QString());
    showing_ = false;
}

void DataSetComboBox::changed() {
    if (showing_ || !model_ || lineEdit()->isReadOnly()) return;
    typed_ = true;
    if (!model_->editRecord()) {
        typed_ = false;
        showField();
    }
}

void DataSetComboBox::handOver() {
    if (!typed_ || !model_) return;
    typed_ = false;
    model_->setFieldText(fieldName_, currentText());
}

void DataSetComboBox::focusOutEvent(QFocusEvent* event) {
    handOver();
    QComboBox::focusOutEvent(event);
}

} // namespace ui
