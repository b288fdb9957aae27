#pragma once
// What drawing tests read back: a PNG's pixels, and what a command-line tool (pdftotext,
// pdfinfo) prints.

#include "base/BaseTypes.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct TestPicture {
    uint32 fWidth = 0, fHeight = 0;
    std::vector<uint8> fRGB;
    // The pixel's red, green and blue.
    std::array<int, 3> At(uint32 x, uint32 y) const
    {
        const size_t at = (static_cast<size_t>(y) * fWidth + x) * 3;
        return {fRGB[at], fRGB[at + 1], fRGB[at + 2]};
    }
};

// Empty (no width) when the file is no PNG.
inline TestPicture ReadTestPicture(const std::filesystem::path& file)
{
    TestPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.fRGB.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.fRGB.data(), 0, nullptr)) {
        picture.fWidth = image.width;
        picture.fHeight = image.height;
    }
    return picture;
}

// What the shell command prints on its standard output.
inline std::string RunTool(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}
