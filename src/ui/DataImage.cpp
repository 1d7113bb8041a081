// A picture that shows one BLOB field of a grid's current record and takes a picture file into it.
#include "ui/DataImage.h"

#include "ui/Picture.h"

#include <QFile>
#include <QPixmap>

namespace ui {

DataImage::DataImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
}

void DataImage::bind(DataSetModel* model, const QString& fieldName) {
    model_ = fieldName.isEmpty() ? nullptr : model;
    fieldName_ = model_ ? fieldName : QString();
    follower_.follow(model_, this, [this] { showField(); });
    showField();
}

void DataImage::showField() {
    QByteArray data;
    if (model_ && model_->currentRow() >= 0)
        data = model_->field(model_->currentRow(), fieldName_).asBlob();
    picture_ = Picture::fromData(data);
    showPicture();
}

void DataImage::showPicture() {
    if (picture_.isNull()) {
        clear();
        return;
    }
    const QSize room = size();
    const QImage shown = picture_.width() > room.width() || picture_.height() > room.height()
        ? picture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture_;
    setPixmap(QPixmap::fromImage(shown));
}

void DataImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showPicture();
}

bool DataImage::loadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit errorOccurred(dbaccess::OracleError(0, QStringLiteral("Cannot open file \"%1\"").arg(path)));
        return false;
    }
    const QByteArray data = file.readAll();
    QString error;
    if (Picture::fromFile(path, data, error).isNull()) {
        emit errorOccurred(dbaccess::OracleError(0, error));
        return false;
    }
    if (!model_ || !model_->setFieldValue(fieldName_, data))
        return false;
    showField();
    return true;
}

} // namespace ui
