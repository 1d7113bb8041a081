// The picture a BLOB holds or a file brings: JPEG through libjpeg, bitmaps and other formats through Qt.
#include "ui/Picture.h"

#include "ui/JpegDecoder.h"

#include <QFileInfo>

namespace ui {

QImage Picture::fromData(const QByteArray& data) {
    if (data.isEmpty())
        return QImage();
    if (JpegDecoder::looksLikeJpeg(data)) {
        QString error;
        return JpegDecoder::decode(data, error);
    }
    return QImage::fromData(data);
}

QImage Picture::fromFile(const QString& path, const QByteArray& data, QString& error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("jpeg") || JpegDecoder::looksLikeJpeg(data))
        return JpegDecoder::decode(data, error);
    QImage image = QImage::fromData(data);
    error = image.isNull() ? QStringLiteral("%1 is not a valid picture").arg(QFileInfo(path).fileName()) : QString();
    return image;
}

} // namespace ui
