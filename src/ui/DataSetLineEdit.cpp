// DataSetLineEdit: the current record's field in a line edit, typed text handed to the record.
#include "ui/DataSetLineEdit.h"

#include "access/DataSet.h"
#include "ui/FieldText.h"

#include <QKeyEvent>

namespace ui {

using dbaccess::DataSetState;

DataSetLineEdit::DataSetLineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &DataSetLineEdit::startEdit);
    setReadOnly(true);
}

void DataSetLineEdit::setSource(DataSetModel* model, const QString& fieldName) {
    disconnect(handOverConnection_);
    model_ = model;
    fieldName_ = fieldName;
    typed_ = false;
    follower_.follow(model_, this, [this] { showField(); });
    if (model_)
        handOverConnection_ = connect(model_, &DataSetModel::updatingRecord, this, &DataSetLineEdit::handOver);
    showField();
}

void DataSetLineEdit::showField() {
    const dbaccess::DataSet* data = model_ ? model_->dataSet() : nullptr;
    const DataSetState state = model_ ? model_->state() : DataSetState::Inactive;
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    // What the user typed stays until it is handed over or the edit ends.
    if (!editing)
        typed_ = false;
    setReadOnly(!data || !data->canModify() || model_->readOnly() || data->fieldIndex(fieldName_) < 0);
    if (typed_)
        return;
    const int row = model_ ? model_->currentRow() : -1;
    setText(row >= 0 ? FieldText::edit(model_->field(row, fieldName_)) : QString());
}

void DataSetLineEdit::startEdit() {
    if (!model_)
        return;
    // Set first: starting the edit reports the new state, and the typed text must survive it.
    typed_ = true;
    if (!model_->editRecord()) {
        typed_ = false;
        showField();
    }
}

void DataSetLineEdit::handOver() {
    if (!typed_ || !model_)
        return;
    typed_ = false;
    model_->setFieldText(fieldName_, text());
}

void DataSetLineEdit::focusOutEvent(QFocusEvent* event) {
    handOver();
    QLineEdit::focusOutEvent(event);
}

void DataSetLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        handOver();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && typed_) {
        // The field's value comes back; the record stays in edit, as the grid leaves it.
        typed_ = false;
        showField();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
