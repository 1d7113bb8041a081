// The field's text as a grid cell would show it; a field the data set does not have shows nothing.
#include "ui/DBEdit.h"

#include "access/DataSet.h"
#include "ui/FieldText.h"

namespace ui {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

DBEdit::~DBEdit() {
    if (dataSet_) dataSet_->removeListener(this);
}

void DBEdit::setDataSet(dbaccess::DataSet* dataSet) {
    if (dataSet_ == dataSet) {
        showField();
        return;
    }
    if (dataSet_) dataSet_->removeListener(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->addListener(this);
    showField();
}

void DBEdit::setDataField(const QString& fieldName) {
    field_ = fieldName;
    showField();
}

void DBEdit::showField() {
    if (!dataSet_ || !dataSet_->isOpen() || dataSet_->isEmpty() || dataSet_->fieldIndex(field_) < 0) {
        clear();
        return;
    }
    setText(FieldText::display(dataSet_->field(field_)));
    setCursorPosition(0);
}

void DBEdit::dataSetDestroyed(dbaccess::DataSet&) {
    dataSet_ = nullptr;
    clear();
}

} // namespace ui
