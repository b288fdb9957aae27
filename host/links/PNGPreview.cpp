/*
 * Decodes a PNG held in memory into RGB rows and copies the nearest pixels, scaled down where
 * needed, into a caller's buffer. Paint owns the libpng structures and the buffers and lends them
 * to PNGPreviewDecode, whose libpng calls fetch their bytes through PNGPreviewRead. Output is
 * written only once the decode has succeeded, so a failure leaves the pixels and both sizes
 * untouched.
 */
#include "PNGPreview.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {

// Borrows the bytes, which must outlive the decode. fAt never passes their end.
struct PNGPreviewSource {
    const std::vector<uint8>* fBytes;
    size_t fAt = 0;
};

void PNGPreviewRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PNGPreviewSource*>(png_get_io_ptr(png));
    // Since fAt stays within the size, the subtraction cannot wrap. png_error does not return, so
    // the copy below is not reached: with 10 bytes, fAt 8 and count 4, only 2 are left and the
    // decode ends.
    if (source->fBytes->size() - source->fAt < count) png_error(png, "cut short");
    std::memcpy(out, source->fBytes->data() + source->fAt, count);
    source->fAt += count;
}

// The whole image as 8-bit RGB rows, transparency composed over white. False on any error
// libpng reports (it long-jumps back here, past every destructor: what it fills is owned by
// the caller).
bool PNGPreviewDecode(png_structp png, png_infop info, PNGPreviewSource& source, std::vector<uint8>& rgb,
                      std::vector<png_bytep>& rows, uint32& width, uint32& height)
{
    // Has to precede the libpng calls below, since their errors jump to this point.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, PNGPreviewRead);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = 255;
    png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // The row size already reflects the transformations, so a width of 100 must give 300 bytes;
    // longer rows would overrun the slots set up below.
    if (width == 0 || height == 0 || png_get_rowbytes(png, info) != size_t{width} * 3) return false;
    rgb.resize(size_t{width} * height * 3);
    rows.assign(height, nullptr);
    // The rows point into rgb, which must not be resized after this.
    for (uint32 y = 0; y < height; ++y) rows[y] = rgb.data() + size_t{y} * width * 3;
    png_read_image(png, rows.data());
    return true;
}

}  // namespace

bool PNGPreview::Paint(const std::vector<uint8>& bytes, uint8* pixels, uint32 bytesPerRow, uint32 maxWidth,
                       uint32 maxHeight, uint32& width, uint32& height)
{
    if (!pixels || maxWidth == 0 || maxHeight == 0 || bytesPerRow < size_t{3} * maxWidth) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PNGPreviewSource source{&bytes};
    std::vector<uint8> rgb;
    uint32 sourceWidth = 0;
    uint32 sourceHeight = 0;
    std::vector<png_bytep> rows;
    const bool decoded = info && PNGPreviewDecode(png, info, source, rgb, rows, sourceWidth, sourceHeight);
    // Runs on success and failure alike, and accepts null pointers.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) return false;

    // 400x200 into 100x100 gives min(1, 0.25, 0.5) = 0.25, hence 100x50.
    const double scale = std::min({1.0, double(maxWidth) / sourceWidth, double(maxHeight) / sourceHeight});
    // The small addend keeps a product just below a whole number from losing a pixel. The clamp
    // keeps thin images visible: 1000x2 at scale 0.1 would otherwise have height 0.
    width = std::clamp<uint32>(static_cast<uint32>(sourceWidth * scale + 1e-9), 1, maxWidth);
    height = std::clamp<uint32>(static_cast<uint32>(sourceHeight * scale + 1e-9), 1, maxHeight);
    for (uint32 y = 0; y < height; ++y) {
        // Samples at pixel centres: from 200 rows to 50, row 0 reads row 2 and row 49 reads row
        // 198.
        const uint32 sourceY = std::min(sourceHeight - 1, static_cast<uint32>((y + 0.5) * sourceHeight / height));
        uint8* out = pixels + size_t{y} * bytesPerRow;
        const uint8* in = rgb.data() + size_t{sourceY} * sourceWidth * 3;
        for (uint32 x = 0; x < width; ++x) {
            const uint32 sourceX = std::min(sourceWidth - 1, static_cast<uint32>((x + 0.5) * sourceWidth / width));
            std::memcpy(out + size_t{x} * 3, in + size_t{sourceX} * 3, 3);
        }
    }
    return true;
}
