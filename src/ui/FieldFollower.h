// What a data-aware control shares: one field of a data set's current record, followed as the
// record moves or changes.
#pragma once

#include "access/DataSetListener.h"
#include "access/Field.h"

#include <QString>

#include <functional>
#include <optional>

namespace dbaccess {
class DataSet;
}

namespace ui {

class FieldFollower : private dbaccess::DataSetListener {
public:
    // `show` receives the field, or nothing when there is no record or no such field.
    explicit FieldFollower(std::function<void(const std::optional<dbaccess::Field>&)> show);
    ~FieldFollower() override;
    FieldFollower(const FieldFollower&) = delete;
    FieldFollower& operator=(const FieldFollower&) = delete;

    // Not owned; null shows nothing. Attach it only while no worker opens or fetches the data
    // set: it hears of every change on the thread that makes it.
    void setDataSet(dbaccess::DataSet* dataSet);
    dbaccess::DataSet* dataSet() const { return dataSet_; }
    void setDataField(const QString& fieldName);
    const QString& dataField() const { return field_; }

private:
    void update();
    void dataSetReset(dbaccess::DataSet&) override { update(); }
    void recordChanged(dbaccess::DataSet&, int) override { update(); }
    void currentChanged(dbaccess::DataSet&, int) override { update(); }
    void recordsRemoved(dbaccess::DataSet&) override { update(); }
    void dataSetDestroyed(dbaccess::DataSet&) override;

    std::function<void(const std::optional<dbaccess::Field>&)> show_;
    dbaccess::DataSet* dataSet_ = nullptr;
    QString field_;
};

} // namespace ui
