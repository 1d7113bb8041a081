// JPEG pictures decoded by libjpeg, whose errors read "JPEG error #" and the library's message code.
#include "ui/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace ui {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// into decode with the message code kept.
struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf back;
};

[[noreturn]] void leave(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

void quiet(j_common_ptr) {}

// Adobe writes CMYK inverted; the picture shows what a viewer shows.
QRgb fromCmyk(const JSAMPLE* p) {
    const int k = p[3];
    return qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
}

} // namespace

bool JpegDecoder::looksLikeJpeg(const QByteArray& data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xFF && static_cast<unsigned char>(data[1]) == 0xD8;
}

QImage JpegDecoder::decode(const QByteArray& data, QString& error) {
    // Everything a jump back must find intact lives on the heap or is set before setjmp.
    auto info = std::make_unique<jpeg_decompress_struct>();
    auto errors = std::make_unique<ErrorManager>();
    auto image = std::make_unique<QImage>();
    auto row = std::make_unique<std::vector<JSAMPLE>>();
    info->err = jpeg_std_error(&errors->library);
    errors->library.error_exit = leave;
    errors->library.output_message = quiet;
    if (setjmp(errors->back)) {
        error = QStringLiteral("JPEG error #%1").arg(errors->library.msg_code);
        jpeg_destroy_decompress(info.get());
        return QImage();
    }
    jpeg_create_decompress(info.get());
    jpeg_mem_src(info.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(info.get(), TRUE);
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    const bool gray = info->jpeg_color_space == JCS_GRAYSCALE;
    info->out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(info.get());
    *image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height), QImage::Format_RGB32);
    row->resize(static_cast<std::size_t>(info->output_width) * static_cast<std::size_t>(info->output_components));
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[1] = {row->data()};
        const int y = static_cast<int>(info->output_scanline);
        jpeg_read_scanlines(info.get(), rows, 1);
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        const JSAMPLE* p = row->data();
        for (JDIMENSION x = 0; x < info->output_width; ++x, p += info->output_components)
            line[x] = cmyk ? fromCmyk(p) : gray ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]);
    }
    jpeg_finish_decompress(info.get());
    jpeg_destroy_decompress(info.get());
    error.clear();
    return *image;
}

} // namespace ui
