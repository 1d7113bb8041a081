// The tool buttons' images, drawn on a 24-unit grid at start rather than shipped as files.
#include "shell/ToolBarImages.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>

#include <functional>
#include <map>

namespace shell {

namespace {

// The palette shared by every drawing below; kInk is the default outline of shape() and the pen of
// most frames.
const QColor kInk(40, 48, 64);
const QColor kPaper(252, 252, 246);
const QColor kBlue(46, 104, 178);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 40, 40);
const QColor kGold(214, 164, 48);

// Draws a filled polygon with a one-unit outline and leaves that pen and brush set on the painter,
// so a caller that draws lines afterwards must set its own pen first.
void shape(QPainter& p, const QPolygonF& corners, const QColor& fill, const QColor& outline = kInk) {
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawPolygon(corners);
}

// A sheet with its top right corner folded.
void page(QPainter& p, const QRectF& r) {
    // The fold is a cut corner, not a separate flap: the outline runs 4 units along the top edge
    // and 4 down the right. For page(QRectF(3, 2, 15, 20)) the right edge is at 18, so the cut
    // goes from (14, 2) to (18, 6).
    shape(p, {r.topLeft(), {r.right() - 4, r.top()}, {r.right(), r.top() + 4}, r.bottomRight(), r.bottomLeft()}, kPaper);
}

void textLines(QPainter& p, qreal left, qreal top, int lines, qreal width) {
    p.setPen(QPen(kBlue, 1));
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(left, top + i * 3), QPointF(left + width - (i % 2) * 3, top + i * 3));
}

// A table: a frame, a header band 3.5 units high inside it, row lines every 3 units below the band
// and one column line down the middle. For QRectF(3, 4, 18, 16) the bottom is at 20, so the rows
// fall at y 8, 11, 14 and 17; 20 fails the `<` test.
void grid(QPainter& p, const QRectF& r, const QColor& head) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 3.5), head);
    p.setPen(QPen(QColor(150, 160, 180), 1));
    for (qreal y = r.top() + 4; y < r.bottom(); y += 3)
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
    p.drawLine(QPointF(r.center().x(), r.top() + 4), QPointF(r.center().x(), r.bottom() - 1));
}

// A cylinder. The body rectangle is drawn, then the bottom ellipse, then the body again without a
// pen so the upper arc of the bottom ellipse inside the body is hidden. The lighter top ellipse
// goes on last, and a green tick is added at the lower right.
void database(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kGold);
    p.drawRect(QRectF(5, 6, 14, 12));
    p.drawEllipse(QRectF(5, 15, 14, 5));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(5.5, 8, 13, 9.5));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawEllipse(QRectF(5, 3.5, 14, 5));
    p.setPen(QPen(kGreen, 2));
    p.drawLine(QPointF(18, 20), QPointF(22, 16));
    p.drawLine(QPointF(16, 17), QPointF(19, 20));
}

// A right-pointing triangle whose tip sits halfway down its height. play(QPointF(11, 10), 11, ...)
// gives the corners (11, 10), (22, 15.5) and (11, 21). The outline is the fill colour darkened.
void play(QPainter& p, const QPointF& at, qreal size, const QColor& colour) {
    shape(p, {at, {at.x() + size, at.y() + size / 2}, {at.x(), at.y() + size}}, colour, colour.darker(140));
}

using Drawing = std::function<void(QPainter&)>;

// The table is built once, on the first call, and every later call returns the same map. Each
// entry draws in 24-by-24 units and relies on drawn() to scale the painter to the real size.
const std::map<QString, Drawing>& drawings() {
    static const std::map<QString, Drawing> all{
        {QStringLiteral("tbConnect"), [](QPainter& p) { database(p); }},
        {QStringLiteral("tbWorkSheet"), [](QPainter& p) { grid(p, QRectF(3, 4, 18, 16), kBlue); }},
        {QStringLiteral("tbMasterDetail"),
         [](QPainter& p) {
             grid(p, QRectF(2, 2, 13, 9), kGold);
             grid(p, QRectF(8, 12, 14, 10), kBlue);
         }},
        {QStringLiteral("tbWSPart"),
         [](QPainter& p) {
             grid(p, QRectF(2, 3, 14, 12), kBlue);
             page(p, QRectF(10, 9, 12, 13));
             textLines(p, 12, 13, 3, 8);
         }},
        {QStringLiteral("tbEditPL"),
         [](QPainter& p) {
             page(p, QRectF(3, 2, 15, 20));
             textLines(p, 5, 7, 4, 10);
             shape(p, {{13, 20}, {20, 9}, {23, 11}, {16, 22}, {12.5, 23}}, kGold);   // a pencil
         }},
        {QStringLiteral("tbOpenProject"),
         [](QPainter& p) {
             shape(p, {{3, 12}, {10, 4}, {21, 4}, {21, 20}, {10, 20}}, QColor(120, 180, 230));   // a tag
             p.setPen(QPen(kInk, 2));
             p.drawLine(QPointF(12, 8), QPointF(15, 16));
             p.drawLine(QPointF(15, 16), QPointF(18, 8));
         }},
        {QStringLiteral("tbExecScript"),
         [](QPainter& p) {
             page(p, QRectF(2, 2, 15, 20));
             textLines(p, 4, 7, 4, 9);
             play(p, QPointF(11, 10), 11, kGreen);
         }},
        {QStringLiteral("tbErrors"),
         [](QPainter& p) {
             page(p, QRectF(2, 2, 15, 20));
             textLines(p, 4, 7, 4, 9);
             p.setPen(QPen(kRed.darker(130), 1));
             p.setBrush(kRed);
             p.drawEllipse(QRectF(11, 11, 11, 11));
             p.setPen(QPen(Qt::white, 2));
             p.drawLine(QPointF(14, 14), QPointF(19, 19));
             p.drawLine(QPointF(19, 14), QPointF(14, 19));
         }},
        {QStringLiteral("tbStructures"),
         [](QPainter& p) {
             grid(p, QRectF(2, 2, 12, 10), kGreen);
             grid(p, QRectF(10, 12, 12, 10), kGreen);
             p.setPen(QPen(kInk, 1));
             p.drawLine(QPointF(8, 12), QPointF(8, 17));
             p.drawLine(QPointF(8, 17), QPointF(10, 17));
         }},
        {QStringLiteral("tbPLBlocks"),
         [](QPainter& p) {
             // The font size is in drawing units, so after the painter's scale an 18-unit glyph is
             // 36 pixels high in the 48-pixel image.
             QFont font = p.font();
             font.setPixelSize(18);
             font.setBold(true);
             p.setFont(font);
             p.setPen(QColor(130, 60, 160));
             p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("{ }"));
         }},
        {QStringLiteral("tbMin"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(200, 215, 235));
             p.drawRect(QRectF(3, 3, 18, 18));
             p.fillRect(QRectF(3.5, 3.5, 17.5, 4), kBlue);
             play(p, QPointF(8, 10), 8, kInk);
         }},
        {QStringLiteral("tbOkna"),
         [](QPainter& p) {
             // The second frame is drawn after the first and its paper fill covers the first
             // frame's lower right corner, so the two read as stacked windows.
             for (const QRectF& frame : {QRectF(2, 2, 14, 11), QRectF(8, 10, 14, 11)}) {
                 p.setPen(QPen(kInk, 1));
                 p.setBrush(kPaper);
                 p.drawRect(frame);
                 p.fillRect(QRectF(frame.left() + 0.5, frame.top() + 0.5, frame.width() - 0.5, 3), kBlue);
             }
         }},
        {QStringLiteral("ToolButton4"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(7, 3, 10, 7));
             p.setBrush(QColor(190, 190, 190));
             p.drawRect(QRectF(6, 13, 12, 8));
         }},
        {QStringLiteral("tbExit"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(170, 110, 60));
             p.drawRect(QRectF(4, 2, 11, 20));
             p.setBrush(kGold);
             p.drawEllipse(QRectF(12, 11, 2, 2));
             p.setPen(QPen(kRed, 2));
             p.drawLine(QPointF(14, 12), QPointF(22, 12));
             p.drawLine(QPointF(19, 9), QPointF(22, 12));
             p.drawLine(QPointF(19, 15), QPointF(22, 12));
         }},
    };
    return all;
}

// The scale makes the 24-unit drawings fill any size: 24 pixels gives 1.0 and 48 gives 2.0. Both
// calls to drawings() return the same static map, so comparing the found iterator with end() is
// valid.
QPixmap drawn(const QString& name, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    const auto it = drawings().find(name);
    if (it != drawings().end()) {
        it->second(painter);
    } else {
        painter.setPen(QPen(kInk, 1));
        painter.drawRect(QRectF(3, 3, 18, 18));
    }
    return pixmap;
}

// Light grey, half transparent: the form a disabled button shows.
QPixmap greyed(const QPixmap& pixmap) {
    // The conversion gives 32-bit pixels, so each scan line can be walked as QRgb words. The grey
    // value 128 + gray/2 maps the range 0..255 onto 128..255, which keeps every pixel light. An
    // opaque black pixel becomes grey 128 with alpha 127.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

// Both sizes are added so the icon can choose the sharper image on a high-density screen. Normal
// and Active share one image, so a hovered button looks the same as an idle one.
QIcon toolBarImage(const QString& name) {
    QIcon icon;
    for (const int size : {24, 48}) {
        const QPixmap image = drawn(name, size);
        icon.addPixmap(image, QIcon::Normal);
        icon.addPixmap(image, QIcon::Active);
        icon.addPixmap(greyed(image), QIcon::Disabled);
    }
    return icon;
}

} // namespace shell
