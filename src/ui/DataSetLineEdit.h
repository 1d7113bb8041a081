// A data-aware line edit: shows one field of the current record of a data set and edits it.
#pragma once

#include "ui/DataSetModel.h"
#include "ui/RecordFollower.h"

#include <QLineEdit>
#include <QPointer>

namespace ui {

// Bound to the model of the data set (usually the grid's), so that typing starts an edit through
// the model and the window's row handlers see it. The first key typed puts the record into edit
// mode; the text goes into the field when the edit loses the focus, when Return is pressed, or
// when the record is posted. Read-only when the data set cannot be changed.
class DataSetLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DataSetLineEdit(QWidget* parent = nullptr);

    void setSource(DataSetModel* model, const QString& fieldName);
    const QString& fieldName() const { return fieldName_; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The field's value as the current record holds it, unless the user is typing.
    void showField();
    void startEdit();
    void handOver();

    QPointer<DataSetModel> model_;
    QString fieldName_;
    bool typed_ = false;   // the text differs from the field and is not handed over yet
    RecordFollower follower_;
    QMetaObject::Connection handOverConnection_;
};

} // namespace ui
