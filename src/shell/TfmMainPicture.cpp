// The picture of the main window and the About box, drawn at start rather than shipped as an image.
#include "shell/TfmMainPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell {

QPixmap drawMainPicture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(18, 44, 92));
    sky.setColorAt(1.0, QColor(64, 128, 176));
    painter.fillRect(picture.rect(), sky);

    // A stack of disks: the database the tool looks after.
    const qreal w = size.width() * 0.22;
    const qreal h = w * 0.22;
    const qreal x = size.width() * 0.12;
    for (int level = 2; level >= 0; --level) {
        const qreal y = size.height() * 0.30 + level * h * 1.3;
        QPainterPath disk;
        disk.addRect(x, y, w, h);
        painter.fillPath(disk, QColor(200, 160, 60));
        painter.setPen(QColor(120, 90, 20));
        painter.setBrush(QColor(240, 200, 90));
        painter.drawEllipse(QRectF(x, y - h / 2, w, h));
        painter.setBrush(QColor(200, 160, 60));
        painter.drawChord(QRectF(x, y + h / 2, w, h), 180 * 16, 180 * 16);
    }

    if (size.width() >= 200) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(qMax(12, size.height() / 6));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QRectF text(size.width() * 0.40, 0, size.width() * 0.58, size.height());
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("KALVENDO"));
        font.setBold(false);
        font.setPixelSize(qMax(10, size.height() / 16));
        painter.setFont(font);
        painter.setPen(QColor(220, 230, 245));
        painter.drawText(text.adjusted(0, size.height() / 5.0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("Oracle database administration"));
    }
    return picture;
}

} // namespace shell
