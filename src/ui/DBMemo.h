// A read-only memo that shows one field of a data set's current record in full and follows it.
#pragma once

#include "ui/FieldFollower.h"

#include <QPlainTextEdit>
#include <QString>

namespace ui {

class DBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);

    // Not owned; null shows nothing. See FieldFollower on when to attach it.
    void setDataSet(dbaccess::DataSet* dataSet) { follower_.setDataSet(dataSet); }
    dbaccess::DataSet* dataSet() const { return follower_.dataSet(); }
    void setDataField(const QString& fieldName) { follower_.setDataField(fieldName); }

private:
    FieldFollower follower_;
};

} // namespace ui
