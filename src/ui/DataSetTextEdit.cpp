// DataSetTextEdit: the current record's field in a memo that edits it.
#include "ui/DataSetTextEdit.h"

#include "access/DataSet.h"
#include "ui/FieldText.h"

namespace ui {

using dbaccess::DataSetState;

// Starts read-only until setSource finds a data set that can be changed; every text change,
// including the ones showField makes itself, goes through changed.
DataSetTextEdit::DataSetTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    connect(this, &QPlainTextEdit::textChanged, this, &DataSetTextEdit::changed);
}

void DataSetTextEdit::setSource(DataSetModel* model, const QString& fieldName) {
    // Drops the hand-over connection to any earlier model, so that only the current model's
    // updatingRecord moves this memo's text into a field.
    disconnect(handOverConnection_);
    model_ = model;
    fieldName_ = fieldName;
    // Text typed for the previous source must not be handed over to the new one.
    typed_ = false;
    follower_.follow(model_, this, [this] { showField(); });
    if (model_) handOverConnection_ = connect(model_, &DataSetModel::updatingRecord, this, &DataSetTextEdit::handOver);
    showField();
}

void DataSetTextEdit::showField() {
    const dbaccess::DataSet* data = model_ ? model_->dataSet() : nullptr;
    const DataSetState state = model_ ? model_->state() : DataSetState::Inactive;
    // Once the record has left edit and insert mode (posted or cancelled), the typed flag no
    // longer holds, and the stored value is shown again.
    if (state != DataSetState::Edit && state != DataSetState::Insert) typed_ = false;
    setReadOnly(!data || !data->canModify() || model_->readOnly() || data->fieldIndex(fieldName_) < 0);
    // While typed text waits to be handed over, refreshes of the record do not overwrite it.
    if (typed_) return;
    const int row = model_ ? model_->currentRow() : -1;
    const QString value = row >= 0 ? FieldText::edit(model_->field(row, fieldName_)) : QString();
    // Skipping an unchanged value keeps the cursor and the selection where they are, as
    // setPlainText would reset them.
    if (value == toPlainText()) return;
    // Marks the coming text change as the program's own, so that changed does not put the record
    // into edit mode.
    showing_ = true;
    setPlainText(value);
    showing_ = false;
}

void DataSetTextEdit::changed() {
    if (showing_ || !model_ || isReadOnly()) return;
    typed_ = true;
    // When the record cannot go into edit mode, the typed text is dropped and the field's value is
    // shown again.
    if (!model_->editRecord()) {
        typed_ = false;
        showField();
    }
}

void DataSetTextEdit::handOver() {
    if (!typed_ || !model_) return;
    // Cleared before the field is set, so that a second call (the focus-out after a post) hands
    // nothing over again.
    typed_ = false;
    model_->setFieldText(fieldName_, toPlainText());
}

void DataSetTextEdit::focusOutEvent(QFocusEvent* event) {
    // Handed over before the base handler runs, so that the field holds the text as soon as the
    // focus has left.
    handOver();
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace ui
