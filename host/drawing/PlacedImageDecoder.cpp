/*
 * Turns the bytes of a placed image file into rows of RGBA pixels. Decode picks a decoder by the
 * leading bytes: PNG goes through libpng's simplified reader, JPEG through libjpeg, and EPS
 * through a Ghostscript process whose PNG output is then decoded like any other PNG. No state is
 * kept between calls. A decoder may have filled part of the image before it fails, so the image is
 * meaningful only when the result is true.
 */
#include "PlacedImageDecoder.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace PlacedImageDecoder {

namespace {

bool StartsWith(const std::vector<uint8>& bytes, std::initializer_list<uint8> prefix)
{
    // The length is tested first, so that bytes shorter than the prefix are a mismatch and are not
    // read past their end.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool DecodePNG(const std::vector<uint8>& bytes, Image& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("the PNG cannot be read (") + png.message + ")";
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which depends on it: a 3 by 2 image then takes 3 * 2 * 4 = 24
    // bytes.
    png.format = PNG_FORMAT_RGBA;
    image.fRGBA.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed without gaps, the layout the size above was computed
    // for.
    if (!png_image_finish_read(&png, nullptr, image.fRGBA.data(), 0, nullptr)) {
        error = std::string("the PNG is damaged (") + png.message + ")";
        png_image_free(&png);
        return false;
    }
    image.fWidth = static_cast<int32>(png.width);
    image.fHeight = static_cast<int32>(png.height);
    return true;
}

struct JPEGErrors {
    // Must stay the first member: the handlers get a pointer to it from libjpeg and cast it back
    // to the whole structure.
    jpeg_error_mgr fManager;
    std::jmp_buf fJump;
    char fMessage[JMSG_LENGTH_MAX] = {0};
    bool fWarned = false;
};

// Data cut short or corrupt is only warned of: the decoder fills in grey and goes on. The
// first warning is kept, so that such a picture is told as damaged, not drawn grey.
void OnJPEGMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JPEGErrors*>(info->err);
    // libjpeg gives warnings a negative level and trace messages zero or more. Later warnings are
    // dropped, so the message names the first damage.
    if (level >= 0 || errors->fWarned) return;
    (*info->err->format_message)(info, errors->fMessage);
    errors->fWarned = true;
}

void OnJPEGError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JPEGErrors*>(info->err);
    (*info->err->format_message)(info, errors->fMessage);
    // libjpeg requires that an error handler does not return, so control goes back to the setjmp
    // in DecodeJPEG.
    std::longjmp(errors->fJump, 1);
}

bool DecodeJPEG(const std::vector<uint8>& bytes, Image& image, std::string& error)
{
    jpeg_decompress_struct info{};
    JPEGErrors errors;
    // The error manager is attached before the decompressor is created, since creating it can
    // already raise an error.
    info.err = jpeg_std_error(&errors.fManager);
    errors.fManager.error_exit = OnJPEGError;
    // Silences libjpeg's default, which prints to standard error; the text reaches the caller
    // through fMessage.
    errors.fManager.output_message = [](j_common_ptr) {};
    errors.fManager.emit_message = OnJPEGMessage;
    if (setjmp(errors.fJump)) {
        error = std::string("the JPEG is damaged (") + errors.fMessage + ")";
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg turns YCCK into CMYK but not into RGB, so both kinds are taken as CMYK and converted
    // by hand below.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int channels = info.output_components;
    image.fWidth = static_cast<int32>(info.output_width);
    image.fHeight = static_cast<int32>(info.output_height);
    // Filling with 255 makes every pixel opaque; the loop writes only the three colour bytes.
    image.fRGBA.assign(static_cast<size_t>(image.fWidth) * image.fHeight * 4, 255);
    std::vector<uint8> row(static_cast<size_t>(image.fWidth) * channels);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        const size_t y = info.output_scanline;
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        uint8* out = image.fRGBA.data() + y * static_cast<size_t>(image.fWidth) * 4;
        for (int32 x = 0; x < image.fWidth; ++x, out += 4) {
            const uint8* in = row.data() + static_cast<size_t>(x) * channels;
            if (cmyk) {
                // Such files keep their inks inverted: each value is already (1 - ink).
                const int k = in[3];
                // A stored cyan of 200 with a stored black of 128 gives red 200 * 128 / 255 = 100.
                for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8>(in[c] * k / 255);
            } else {
                std::copy(in, in + 3, out);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Asked only after the whole picture was read, as a warning can come with any row, the last
    // included.
    if (errors.fWarned) {
        error = std::string("the JPEG is damaged (") + errors.fMessage + ")";
        return false;
    }
    return true;
}

// Runs a program with arguments as given (no shell), its output thrown away; its exit
// status, or -1 when it could not be started.
int Run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which must stay unchanged until the program has
    // been started.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Looks the program up in PATH, and returns the error number instead of setting errno.
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait; without the retry the child would be left uncollected.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool DecodeEPS(const std::vector<uint8>& bytes, double pixelsPerPoint, Image& image, std::string& error)
{
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    char name[] = "tz-eps-XXXXXX";
    std::string stem = (folder / name).string();
    // mkstemp writes the unique name over the X's in place, so stem holds the real file name from
    // here on.
    const int descriptor = mkstemp(stem.data());
    if (failed || descriptor < 0) {
        error = "no temporary file for Ghostscript";
        return false;
    }
    close(descriptor);
    const std::string eps = stem, png = stem + ".png";
    {
        // The inner block closes the stream, so the bytes are in the file before Ghostscript opens
        // it.
        std::ofstream out(eps, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A point is 1/72 inch: 2 pixels per point give 144 dpi. Very small scales would round to 0
    // and are raised to 1.
    const int dpi = std::max(1, static_cast<int>(pixelsPerPoint * 72.0 + 0.5));
    // -dSAFER: the file may read and write nothing but what it is given.
    const int status = Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
                            "-r" + std::to_string(dpi), "-sOutputFile=" + png, eps});
    std::vector<uint8> rendered;
    if (std::ifstream in(png, std::ios::binary); in)
        rendered.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The output has been read into memory by now, so both files go whether or not the drawing
    // succeeded.
    std::filesystem::remove(eps, failed);
    std::filesystem::remove(png, failed);
    if (status != 0 || rendered.empty()) {
        error = status < 0 ? "Ghostscript (gs) cannot be run"
                           : "Ghostscript cannot draw the EPS (status " + std::to_string(status) + ")";
        return false;
    }
    return DecodePNG(rendered, image, error);
}

}  // namespace

bool Decode(const std::vector<uint8>& bytes, double epsPixelsPerPoint, Image& image, std::string& error)
{
    // Clears what an earlier call left, so an unknown format yields an empty image.
    image = Image();
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G'})) return DecodePNG(bytes, image, error);
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return DecodeJPEG(bytes, image, error);
    // PostScript text, or the binary header of an EPS with a preview.
    if (StartsWith(bytes, {'%', '!', 'P', 'S'}) || StartsWith(bytes, {0xC5, 0xD0, 0xD3, 0xC6}))
        return DecodeEPS(bytes, epsPixelsPerPoint, image, error);
    error = bytes.empty() ? "the image has no content" : "the image is of a format that cannot be drawn";
    return false;
}

}  // namespace PlacedImageDecoder
