// DataComboBox: the current record's field as a chosen item, the chosen item's value written to the record.
#include "ui/DataComboBox.h"

#include "access/DataSet.h"

namespace ui {

DataComboBox::DataComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, &DataComboBox::choose);
}

void DataComboBox::bind(DataSetModel* model, const QString& fieldName) {
    model_ = model;
    fieldName_ = fieldName;
    follower_.follow(fieldName.isEmpty() ? nullptr : model, this, [this] { showField(); });
    showField();
}

void DataComboBox::showField() {
    const int row = model_ && !fieldName_.isEmpty() ? model_->currentRow() : -1;
    const QVariant value = row >= 0 ? model_->field(row, fieldName_).value() : QVariant();
    showing_ = true;
    setCurrentIndex(value.isNull() ? -1 : findData(value.toString()));
    showing_ = false;
}

void DataComboBox::choose(int index) {
    if (showing_ || !model_ || fieldName_.isEmpty() || index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    if (!model_->setFieldValue(fieldName_, itemData(index)))
        showField();
}

} // namespace ui
