// Tests of the pictures of BLOB values: JPEG through libjpeg with its error codes, bitmaps through Qt, anything else no picture.
#include "ui/JpegDecoder.h"
#include "ui/Picture.h"

#include "JpegSample.h"
#include "UiTestApplication.h"

#include <QBuffer>
#include <QColor>

#include <gtest/gtest.h>

namespace {

TEST(Picture, JpegIsDecodedByLibjpeg) {
    QString error;
    // The test expects a sample whose left part is red and right part blue.
    const QImage image = ui::JpegDecoder::decode(uitest::jpegSample(32, 16), error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(image.size(), QSize(32, 16));
    EXPECT_GT(QColor(image.pixel(2, 8)).red(), 200);
    EXPECT_GT(QColor(image.pixel(29, 8)).blue(), 200);
}

TEST(Picture, DamagedJpegGivesTheLibraryErrorCode) {
    const QByteArray damaged = uitest::jpegSample().left(20);   // cut off before its picture
    QString error;
    // A failed decode gives a null image and puts the library's numbered error into error.
    EXPECT_TRUE(ui::JpegDecoder::decode(damaged, error).isNull());
    EXPECT_TRUE(error.startsWith(QStringLiteral("JPEG error #"))) << error.toStdString();
    QString notJpeg;
    // The .jpg name sends the bytes to libjpeg even though they are not a JPEG.
    EXPECT_TRUE(ui::Picture::fromFile(QStringLiteral("photo.jpg"), QByteArray("plain text"), notJpeg).isNull());
    EXPECT_EQ(notJpeg, "JPEG error #53") << "a .jpg that is no JPEG: the library's 'not a JPEG file'";
}

TEST(Picture, BitmapsComeThroughQtAndOtherValuesShowNoPicture) {
    uitest::ensureApplication();
    // A small solid bitmap is encoded as BMP into memory, so Qt has real BMP bytes to read.
    QImage bitmap(8, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bitmap.save(&buffer, "BMP"));
    EXPECT_EQ(ui::Picture::fromData(bmp).size(), QSize(8, 4));
    // With no file name, the picture kind comes from the bytes alone.
    EXPECT_EQ(ui::Picture::fromData(uitest::jpegSample(10, 6)).size(), QSize(10, 6));
    EXPECT_TRUE(ui::Picture::fromData(QByteArray("no picture")).isNull());
    // Empty data gives a null image.
    EXPECT_TRUE(ui::Picture::fromData(QByteArray()).isNull());
    QString error;
    // Junk under a .bmp name gives a null image together with an error text.
    EXPECT_TRUE(ui::Picture::fromFile(QStringLiteral("a.bmp"), QByteArray("junk"), error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
