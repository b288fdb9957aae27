// libjpeg's calls, taken from the library when the first JPEG image is decoded: a run that
// places none (a file's load among them) neither maps nor relocates it.
//
// Defined here, hidden inside this module. Where the library cannot be loaded the error
// manager still answers, and creating a decompressor raises its error, whose message says
// which library could not be loaded and why: the caller's own failure path is taken (the
// image is not placed), and the first failure says so on standard error too.

#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "base/LoadedLibrary.h"

namespace {

// The library's ABI name, the same for every release of its 6.2 interface.
constexpr const char* kJPEGLibraryName = "libjpeg.so.62";

struct JPEGLibrary {
    decltype(&jpeg_CreateDecompress) fCreateDecompress = nullptr;
    decltype(&jpeg_destroy_decompress) fDestroyDecompress = nullptr;
    decltype(&jpeg_finish_decompress) fFinishDecompress = nullptr;
    decltype(&jpeg_mem_src) fMemSrc = nullptr;
    decltype(&jpeg_read_header) fReadHeader = nullptr;
    decltype(&jpeg_read_scanlines) fReadScanlines = nullptr;
    decltype(&jpeg_start_decompress) fStartDecompress = nullptr;
    decltype(&jpeg_std_error) fStdError = nullptr;
    bool fLoaded = false;
    std::string fWhy;

    JPEGLibrary()
    {
        LoadedLibrary library(kJPEGLibraryName);
        library.Take(fCreateDecompress, "jpeg_CreateDecompress");
        library.Take(fDestroyDecompress, "jpeg_destroy_decompress");
        library.Take(fFinishDecompress, "jpeg_finish_decompress");
        library.Take(fMemSrc, "jpeg_mem_src");
        library.Take(fReadHeader, "jpeg_read_header");
        library.Take(fReadScanlines, "jpeg_read_scanlines");
        library.Take(fStartDecompress, "jpeg_start_decompress");
        library.Take(fStdError, "jpeg_std_error");
        fLoaded = library.Loaded();
        if (!fLoaded) {
            fWhy = library.Why();
            std::fprintf(stderr, "%s: JPEG images cannot be decoded\n", fWhy.c_str());
        }
    }
};

const JPEGLibrary& JPEGCalls()
{
    static const JPEGLibrary library;
    return library;
}

// The error manager's message without the library: why it is missing.
void MissingLibraryMessage(j_common_ptr, char* buffer)
{
    std::snprintf(buffer, JMSG_LENGTH_MAX, "%s", JPEGCalls().fWhy.c_str());
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

struct jpeg_error_mgr* jpeg_std_error(struct jpeg_error_mgr* err)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    if (jpeg.fLoaded) return jpeg.fStdError(err);
    std::memset(err, 0, sizeof *err);
    err->format_message = &MissingLibraryMessage;
    return err;
}

void jpeg_CreateDecompress(j_decompress_ptr cinfo, int version, size_t structsize)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    if (jpeg.fLoaded) return jpeg.fCreateDecompress(cinfo, version, structsize);
    // The caller's error exit does not return (the library's own would end the process).
    if (cinfo->err && cinfo->err->error_exit) cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
}

void jpeg_destroy_decompress(j_decompress_ptr cinfo)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    if (jpeg.fLoaded) jpeg.fDestroyDecompress(cinfo);
}

boolean jpeg_finish_decompress(j_decompress_ptr cinfo)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    return jpeg.fLoaded ? jpeg.fFinishDecompress(cinfo) : FALSE;
}

void jpeg_mem_src(j_decompress_ptr cinfo, const unsigned char* inbuffer, unsigned long insize)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    if (jpeg.fLoaded) jpeg.fMemSrc(cinfo, inbuffer, insize);
}

int jpeg_read_header(j_decompress_ptr cinfo, boolean require_image)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    return jpeg.fLoaded ? jpeg.fReadHeader(cinfo, require_image) : JPEG_SUSPENDED;
}

JDIMENSION jpeg_read_scanlines(j_decompress_ptr cinfo, JSAMPARRAY scanlines, JDIMENSION max_lines)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    return jpeg.fLoaded ? jpeg.fReadScanlines(cinfo, scanlines, max_lines) : 0;
}

boolean jpeg_start_decompress(j_decompress_ptr cinfo)
{
    const JPEGLibrary& jpeg = JPEGCalls();
    return jpeg.fLoaded ? jpeg.fStartDecompress(cinfo) : FALSE;
}

}  // extern "C"
#pragma GCC visibility pop
