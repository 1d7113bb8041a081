// A small JPEG picture made with libjpeg, for the tests of the picture control and the BLOB viewer.
#pragma once

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace uitest {

// A `width` x `height` picture, red on the left half and blue on the right.
inline QByteArray jpegSample(int width = 32, int height = 16) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        row[static_cast<std::size_t>(x) * 3] = left ? 255 : 0;
        row[static_cast<std::size_t>(x) * 3 + 1] = 0;
        row[static_cast<std::size_t>(x) * 3 + 2] = left ? 0 : 255;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray data(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return data;
}

} // namespace uitest
