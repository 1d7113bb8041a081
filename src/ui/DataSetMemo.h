// A read-only data-aware memo: shows one field of the current record of a data set in full.
#pragma once

#include "ui/DataSetModel.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace ui {

// Bound to the model of the data set (usually the grid's), as DataSetLineEdit is, and follows
// its current record.
class DataSetMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DataSetMemo(QWidget* parent = nullptr);

    void setSource(DataSetModel* model, const QString& fieldName);
    const QString& fieldName() const { return fieldName_; }

private:
    void showField();

    QPointer<DataSetModel> model_;
    QString fieldName_;
    QList<QMetaObject::Connection> modelConnections_;
};

} // namespace ui
