// JPEG pictures decoded by libjpeg, whose errors read "JPEG error #" and the library's message code.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ui {

class JpegDecoder {
public:
    // The picture, or a null image with `error` set ("JPEG error #53" for data that is no JPEG).
    static QImage decode(const QByteArray& data, QString& error);
    // Whether the data begins as a JPEG file does.
    static bool looksLikeJpeg(const QByteArray& data);
};

} // namespace ui
