// The picture a BLOB holds or a file brings: JPEG through libjpeg, bitmaps and other formats through Qt.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ui {

class Picture {
public:
    // The picture of a stored value; a null image when the value is no picture.
    static QImage fromData(const QByteArray& data);
    // The picture of a file's bytes, or a null image with `error` set: libjpeg's error for a
    // damaged JPEG, a message naming the file otherwise. A file named .jpg or .jpeg, or one that
    // begins as a JPEG does, is read as JPEG.
    static QImage fromFile(const QString& path, const QByteArray& data, QString& error);
};

} // namespace ui
