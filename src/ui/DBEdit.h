// A read-only edit that shows one field of a data set's current record and follows it as it moves.
#pragma once

#include "access/DataSetListener.h"

#include <QLineEdit>
#include <QString>

namespace dbaccess {
class DataSet;
}

namespace ui {

// Attach it only while no worker opens or fetches the data set (see DataSetModel): it hears of
// every change on the thread that makes it.
class DBEdit : public QLineEdit, private dbaccess::DataSetListener {
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    // Not owned; null shows nothing.
    void setDataSet(dbaccess::DataSet* dataSet);
    dbaccess::DataSet* dataSet() const { return dataSet_; }
    void setDataField(const QString& fieldName);
    const QString& dataField() const { return field_; }

private:
    void showField();
    void dataSetReset(dbaccess::DataSet&) override { showField(); }
    void recordChanged(dbaccess::DataSet&, int) override { showField(); }
    void currentChanged(dbaccess::DataSet&, int) override { showField(); }
    void recordsRemoved(dbaccess::DataSet&) override { showField(); }
    void dataSetDestroyed(dbaccess::DataSet&) override;

    dbaccess::DataSet* dataSet_ = nullptr;
    QString field_;
};

} // namespace ui
