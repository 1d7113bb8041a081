// A memo that shows one field of a grid's current record and writes what is typed into it.
#pragma once

#include "access/OracleError.h"
#include "ui/DataSetModel.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace ui {


// Follows the current record, its edits and the opening and closing of the data set. Typing
// into it starts editing the record (when the data set allows it) and sets the field; the
// record is written as any edit is, by a post or by moving to another record.
class DataMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DataMemo(QWidget* parent = nullptr);

    // Null or an empty name unbinds.
    void bind(DataSetModel* model, const QString& fieldName);
    DataSetModel* model() const { return model_; }
    const QString& fieldName() const { return fieldName_; }

    // The file's text, as it stands, becomes the field's value of the record being edited.
    // False when the file cannot be read or the record cannot take the value (errorOccurred).
    bool loadFromFile(const QString& path);

signals:
    void errorOccurred(const dbaccess::OracleError& error);

private:
    void showField();
    void typed();
    bool writeField(const QString& value);

    QPointer<DataSetModel> model_;
    QString fieldName_;
    bool showing_ = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace ui
