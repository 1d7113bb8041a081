// A memo that shows one field of a grid's current record and writes what is typed into it.
#pragma once

#include "ui/DataSetModel.h"
#include "ui/RecordFollower.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace ui {

// Bound to the model of the data set (usually the grid's), so that what is typed starts an edit
// through the model and the window's row handlers see it; refusals come as the model's
// errorOccurred. The record is written as any edit is, by a post or by moving to another record.
class DataMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DataMemo(QWidget* parent = nullptr);

    // Null or an empty name unbinds.
    void bind(DataSetModel* model, const QString& fieldName);
    DataSetModel* model() const { return model_; }
    const QString& fieldName() const { return fieldName_; }

    // The file's text, as it stands, becomes the field's value of the current record. False when
    // the file cannot be read (errorOccurred) or the record refuses the value.
    bool loadFromFile(const QString& path);

signals:
    void errorOccurred(const dbaccess::OracleError& error);

private:
    void showField();
    void typed();

    QPointer<DataSetModel> model_;
    QString fieldName_;
    bool showing_ = false;
    RecordFollower follower_;
};

} // namespace ui
