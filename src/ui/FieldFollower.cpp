// The field of the current record, or nothing, at every change that may alter it.
#include "ui/FieldFollower.h"

#include "access/DataSet.h"

namespace ui {

FieldFollower::FieldFollower(std::function<void(const std::optional<dbaccess::Field>&)> show) : show_(std::move(show)) {}

FieldFollower::~FieldFollower() {
    // Unregisters so that the data set does not call a listener that no longer exists.
    if (dataSet_) dataSet_->removeListener(this);
}

void FieldFollower::setDataSet(dbaccess::DataSet* dataSet) {
    // Registering only on a real change keeps the listener from being added twice; update still
    // runs, so setting the same data set shows its field afresh.
    if (dataSet_ != dataSet) {
        if (dataSet_) dataSet_->removeListener(this);
        dataSet_ = dataSet;
        if (dataSet_) dataSet_->addListener(this);
    }
    update();
}

void FieldFollower::setDataField(const QString& fieldName) {
    field_ = fieldName;
    update();
}

void FieldFollower::update() {
    if (!dataSet_ || !dataSet_->isOpen() || dataSet_->isEmpty() || dataSet_->fieldIndex(field_) < 0) {
        show_(std::nullopt);
        return;
    }
    show_(dataSet_->field(field_));
}

void FieldFollower::dataSetDestroyed(dbaccess::DataSet&) {
    // No removeListener here, as the data set is going away; clearing the pointer keeps the
    // destructor from touching it.
    dataSet_ = nullptr;
    show_(std::nullopt);
}

} // namespace ui
