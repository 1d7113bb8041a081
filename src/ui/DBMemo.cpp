// The field's whole text, as the cell editor would start with it.
#include "ui/DBMemo.h"

#include "access/DataSet.h"
#include "ui/FieldText.h"

namespace ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) { setReadOnly(true); }

DBMemo::~DBMemo() {
    if (dataSet_) dataSet_->removeListener(this);
}

void DBMemo::setDataSet(dbaccess::DataSet* dataSet) {
    if (dataSet_ != dataSet) {
        if (dataSet_) dataSet_->removeListener(this);
        dataSet_ = dataSet;
        if (dataSet_) dataSet_->addListener(this);
    }
    showField();
}

void DBMemo::setDataField(const QString& fieldName) {
    field_ = fieldName;
    showField();
}

void DBMemo::showField() {
    if (!dataSet_ || !dataSet_->isOpen() || dataSet_->isEmpty() || dataSet_->fieldIndex(field_) < 0) {
        clear();
        return;
    }
    setPlainText(FieldText::edit(dataSet_->field(field_)));
}

void DBMemo::dataSetDestroyed(dbaccess::DataSet&) {
    dataSet_ = nullptr;
    clear();
}

} // namespace ui
