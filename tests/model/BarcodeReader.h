#pragma once
// A linear barcode's module pattern drawn into a PNG, black bars on white with ten modules of
// quiet zone on either side, and read back by zbarimg (zbar-tools): what a scanner would
// take from the printed symbol.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace BarcodeReader {

// Writes the pattern (one byte per module, 1 for a bar) into `file`, each module `scale`
// pixels wide.
inline bool WritePatternPNG(const std::vector<std::uint8_t>& pattern, const std::filesystem::path& file, int scale = 3,
                            int height = 60)
{
    constexpr size_t kQuiet = 10;
    const size_t modules = pattern.size() + 2 * kQuiet;
    const size_t width = modules * static_cast<size_t>(scale);
    std::vector<std::uint8_t> row(width, 0xFF);
    for (size_t m = 0; m < pattern.size(); ++m)
        if (pattern[m])
            for (int x = 0; x < scale; ++x) row[(m + kQuiet) * static_cast<size_t>(scale) + static_cast<size_t>(x)] = 0;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    return png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// What zbarimg reads from the PNG ("" when it reads nothing). It reports UPC-A as the EAN-13
// of a leading 0, and reads Interleaved 2 of 5 down to two digits.
inline std::string ReadWithZbar(const std::filesystem::path& file)
{
    const std::string command = "zbarimg --quiet --raw -Si25.min-length=2 '" + file.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The pattern drawn and read back.
inline std::string ReadBack(const std::vector<std::uint8_t>& pattern, const std::filesystem::path& file)
{
    return WritePatternPNG(pattern, file) ? ReadWithZbar(file) : std::string("<not written>");
}

}  // namespace BarcodeReader
