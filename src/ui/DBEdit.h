// A read-only edit that shows one field of a data set's current record and follows it as it moves.
#pragma once

#include "ui/FieldFollower.h"

#include <QLineEdit>
#include <QString>

namespace ui {

class DBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);

    // Not owned; null shows nothing. See FieldFollower on when to attach it.
    void setDataSet(dbaccess::DataSet* dataSet) { follower_.setDataSet(dataSet); }
    dbaccess::DataSet* dataSet() const { return follower_.dataSet(); }
    void setDataField(const QString& fieldName) { follower_.setDataField(fieldName); }
    const QString& dataField() const { return follower_.dataField(); }

private:
    FieldFollower follower_;
};

} // namespace ui
