// A picture that shows one BLOB field of a grid's current record and takes a picture file into it.
#pragma once

#include "access/OracleError.h"
#include "ui/DataSetModel.h"
#include "ui/RecordFollower.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

namespace ui {

// A value that is no picture shows an empty picture. Loading stores the file's bytes as they
// are, once they were found to be a picture, through the model as a typed value is stored.
class DataImage : public QLabel {
    Q_OBJECT

public:
    explicit DataImage(QWidget* parent = nullptr);

    void bind(DataSetModel* model, const QString& fieldName);
    DataSetModel* model() const { return model_; }
    const QString& fieldName() const { return fieldName_; }
    const QImage& picture() const { return picture_; }

    // False when the file cannot be read or is no picture (errorOccurred; "JPEG error #..." for a
    // damaged JPEG), or the record refuses it; the field then keeps its value.
    bool loadFromFile(const QString& path);

signals:
    void errorOccurred(const dbaccess::OracleError& error);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showField();
    void showPicture();

    QPointer<DataSetModel> model_;
    QString fieldName_;
    QImage picture_;
    RecordFollower follower_;
};

} // namespace ui
