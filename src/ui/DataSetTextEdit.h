// An editable data-aware memo: shows one field of the current record of a data set in full and
// edits it.
#pragma once

#include "ui/DataSetModel.h"
#include "ui/RecordFollower.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace ui {

// Bound to the data set's model as DataSetLineEdit is: typing puts the record into edit mode, and
// the text goes into the field when the record is posted or the memo loses the focus. Read-only
// when the data set cannot be changed.
class DataSetTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DataSetTextEdit(QWidget* parent = nullptr);

    void setSource(DataSetModel* model, const QString& fieldName);
    const QString& fieldName() const { return fieldName_; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void changed();
    void handOver();

    QPointer<DataSetModel> model_;
    QString fieldName_;
    bool typed_ = false;
    bool showing_ = false;
    RecordFollower follower_;
    QMetaObject::Connection handOverConnection_;
};

} // namespace ui
