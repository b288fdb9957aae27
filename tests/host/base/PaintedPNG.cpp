/*
 * Encodes a plain red picture with libpng straight into a byte vector, one repeated row at a time.
 */
#include "PaintedPNG.h"

#include <png.h>

namespace PaintedPNG {

std::vector<uint8> Red(uint32 width, uint32 height)
{
    std::vector<uint8> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must come before the calls that write. A
    // width of 0, for example, is refused by png_set_IHDR and gives an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t count) {
            auto* out = static_cast<std::vector<uint8>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + count);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8> row(3 * static_cast<size_t>(width), 0);
    // Three bytes a pixel, and only the first, red, is raised from 0.
    for (uint32 x = 0; x < width; ++x) row[3 * static_cast<size_t>(x)] = 0xFF;
    for (uint32 y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace PaintedPNG
