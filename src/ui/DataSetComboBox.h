// A data-aware combo box: shows one field of the current record of a data set and edits it,
// picked from its items or typed.
#pragma once

#include "ui/DataSetModel.h"
#include "ui/RecordFollower.h"

#include <QComboBox>
#include <QPointer>

namespace ui {

// Bound to the data set's model as DataSetLineEdit is: choosing or typing a value puts the record
// into edit mode, and the value goes into the field when the record is posted or the box loses
// the focus. Read-only when the data set cannot be changed.
class DataSetComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DataSetComboBox(QWidget* parent = nullptr);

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
    bool showing_ = false;   // the field's value is being shown, not chosen
    RecordFollower follower_;
    QMetaObject::Connection handOverConnection_;
};

} // namespace ui
