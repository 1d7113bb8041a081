// A read-only memo that shows one field of a data set's current record in full and follows it.
#pragma once

#include "access/DataSetListener.h"

#include <QPlainTextEdit>
#include <QString>

namespace dbaccess {
class DataSet;
}

namespace ui {

// Attach it only while no worker opens or fetches the data set, as DBEdit.
class DBMemo : public QPlainTextEdit, private dbaccess::DataSetListener {
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);
    ~DBMemo() override;

    void setDataSet(dbaccess::DataSet* dataSet);
    dbaccess::DataSet* dataSet() const { return dataSet_; }
    void setDataField(const QString& fieldName);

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
