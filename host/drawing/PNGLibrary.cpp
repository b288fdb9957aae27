// libpng's calls, taken from the library when the first PNG is read or written (an icon, a
// placed image, a preview, a snippet's thumbnail): a run that does none (a file's load among
// them) neither maps nor relocates it, nor the compression library under it. Compiled into each
// module that reads or writes PNG files (drawing, links, snippets), hidden inside each.
//
// Where the library cannot be loaded no reading or writing structure is made and the simplified
// reader fails with the reason as its message, so each caller's own failure path is taken, and
// the first failure says on standard error which library and why.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/LoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 1.6.x release.
constexpr const char* kPNGLibraryName = "libpng16.so.16";

// One pointer for each libpng function forwarded below. Another function needs three additions
// that agree: a field here, a Take line in the constructor and a wrapper in the extern "C" block.
struct PNGLibrary {
    // The operand of decltype is not evaluated, so these lines use only the type from png.h. A
    // wrapper whose arguments do not fit the library's declaration therefore fails to compile.
    decltype(&png_create_info_struct) fCreateInfoStruct = nullptr;
    decltype(&png_create_read_struct) fCreateReadStruct = nullptr;
    decltype(&png_create_write_struct) fCreateWriteStruct = nullptr;
    decltype(&png_destroy_read_struct) fDestroyReadStruct = nullptr;
    decltype(&png_destroy_write_struct) fDestroyWriteStruct = nullptr;
    decltype(&png_error) fError = nullptr;
    decltype(&png_get_image_height) fGetImageHeight = nullptr;
    decltype(&png_get_image_width) fGetImageWidth = nullptr;
    decltype(&png_get_io_ptr) fGetIoPtr = nullptr;
    decltype(&png_get_rowbytes) fGetRowbytes = nullptr;
    decltype(&png_image_begin_read_from_memory) fImageBeginReadFromMemory = nullptr;
    decltype(&png_image_finish_read) fImageFinishRead = nullptr;
    decltype(&png_image_free) fImageFree = nullptr;
    decltype(&png_read_image) fReadImage = nullptr;
    decltype(&png_read_info) fReadInfo = nullptr;
    decltype(&png_read_update_info) fReadUpdateInfo = nullptr;
    decltype(&png_set_background) fSetBackground = nullptr;
    decltype(&png_set_expand) fSetExpand = nullptr;
    decltype(&png_set_gray_to_rgb) fSetGrayToRGB = nullptr;
    decltype(&png_set_IHDR) fSetIHDR = nullptr;
    decltype(&png_set_interlace_handling) fSetInterlaceHandling = nullptr;
    decltype(&png_set_longjmp_fn) fSetLongjmpFn = nullptr;
    decltype(&png_set_read_fn) fSetReadFn = nullptr;
    decltype(&png_set_strip_16) fSetStrip16 = nullptr;
    decltype(&png_set_write_fn) fSetWriteFn = nullptr;
    decltype(&png_sig_cmp) fSigCmp = nullptr;
    decltype(&png_write_end) fWriteEnd = nullptr;
    decltype(&png_write_info) fWriteInfo = nullptr;
    decltype(&png_write_row) fWriteRow = nullptr;
    // The wrappers test this flag and not their own pointer, so true has to mean that every
    // pointer above was found.
    bool fLoaded = false;
    // Filled only on failure; png_image_begin_read_from_memory passes it on as the image's
    // message.
    std::string fWhy;

    PNGLibrary()
    {
        // A local object, while the pointers taken from it are used for as long as the process
        // runs: the library has to stay mapped after this object is gone.
        LoadedLibrary library(kPNGLibraryName);
        // The strings are the library's exported symbol names. The compiler cannot check them
        // against the fields, so a name paired with another field of the same type would go
        // unnoticed until the call.
        library.Take(fCreateInfoStruct, "png_create_info_struct");
        library.Take(fCreateReadStruct, "png_create_read_struct");
        library.Take(fCreateWriteStruct, "png_create_write_struct");
        library.Take(fDestroyReadStruct, "png_destroy_read_struct");
        library.Take(fDestroyWriteStruct, "png_destroy_write_struct");
        library.Take(fError, "png_error");
        library.Take(fGetImageHeight, "png_get_image_height");
        library.Take(fGetImageWidth, "png_get_image_width");
        library.Take(fGetIoPtr, "png_get_io_ptr");
        library.Take(fGetRowbytes, "png_get_rowbytes");
        library.Take(fImageBeginReadFromMemory, "png_image_begin_read_from_memory");
        library.Take(fImageFinishRead, "png_image_finish_read");
        library.Take(fImageFree, "png_image_free");
        library.Take(fReadImage, "png_read_image");
        library.Take(fReadInfo, "png_read_info");
        library.Take(fReadUpdateInfo, "png_read_update_info");
        library.Take(fSetBackground, "png_set_background");
        library.Take(fSetExpand, "png_set_expand");
        library.Take(fSetGrayToRGB, "png_set_gray_to_rgb");
        library.Take(fSetIHDR, "png_set_IHDR");
        library.Take(fSetInterlaceHandling, "png_set_interlace_handling");
        library.Take(fSetLongjmpFn, "png_set_longjmp_fn");
        library.Take(fSetReadFn, "png_set_read_fn");
        library.Take(fSetStrip16, "png_set_strip_16");
        library.Take(fSetWriteFn, "png_set_write_fn");
        library.Take(fSigCmp, "png_sig_cmp");
        library.Take(fWriteEnd, "png_write_end");
        library.Take(fWriteInfo, "png_write_info");
        library.Take(fWriteRow, "png_write_row");
        // Asked after the last Take, so that the answer can cover the symbols as well as the
        // library itself.
        fLoaded = library.Loaded();
        if (!fLoaded) {
            fWhy = library.Why();
            // The constructor runs once for each module this code is compiled into, so the message
            // appears once per module and not once per image.
            std::fprintf(stderr, "%s: PNG files cannot be read or written\n", fWhy.c_str());
        }
    }
};

const PNGLibrary& PNGCalls()
{
    // Built at the first call and kept; C++ makes that first construction happen once even when
    // threads race for it. An object at namespace scope would load the library at start-up
    // instead, which is what the delay is there to avoid.
    static const PNGLibrary library;
    return library;
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

// Bears libpng's own name, so callers include png.h and call as usual, and the linker binds them
// to this definition. The same holds for each function that follows.
png_infop png_create_info_struct(png_const_structrp png_ptr)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fCreateInfoStruct(png_ptr) : nullptr;
}

// The version string is the caller's PNG_LIBPNG_VER_STRING and is passed on unchanged, since
// libpng compares it with its own version. A null result is the first sign of a missing library
// for code that reads in steps, as ReadPNGSize does.
png_structp png_create_read_struct(png_const_charp user_png_ver, png_voidp error_ptr, png_error_ptr error_fn,
                                   png_error_ptr warn_fn)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fCreateReadStruct(user_png_ver, error_ptr, error_fn, warn_fn) : nullptr;
}

// Failure is told by the null result because no structure exists yet whose jump buffer could take
// an error.
png_structp png_create_write_struct(png_const_charp user_png_ver, png_voidp error_ptr, png_error_ptr error_fn,
                                    png_error_ptr warn_fn)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fCreateWriteStruct(user_png_ver, error_ptr, error_fn, warn_fn) : nullptr;
}

// Without the library no structure was ever made, so there is nothing to free and the caller's
// pointers stay as they are.
void png_destroy_read_struct(png_structpp png_ptr_ptr, png_infopp info_ptr_ptr, png_infopp end_info_ptr_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fDestroyReadStruct(png_ptr_ptr, info_ptr_ptr, end_info_ptr_ptr);
}

void png_destroy_write_struct(png_structpp png_ptr_ptr, png_infopp info_ptr_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fDestroyWriteStruct(png_ptr_ptr, info_ptr_ptr);
}

// Declared in png.h as never returning. The library's function leaves by the caller's error
// handler or jump buffer; the abort keeps the promise when the library is absent, and in case the
// call through the pointer came back.
void png_error(png_const_structrp png_ptr, png_const_charp error_message)
{
    // Only the library makes the structures an error is raised on.
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fError(png_ptr, error_message);
    std::abort();
}

// Zero stands for no image: ReadPNGSize accepts only sizes above zero.
png_uint_32 png_get_image_height(png_const_structrp png_ptr, png_const_inforp info_ptr)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fGetImageHeight(png_ptr, info_ptr) : 0;
}

png_uint_32 png_get_image_width(png_const_structrp png_ptr, png_const_inforp info_ptr)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fGetImageWidth(png_ptr, info_ptr) : 0;
}

// Gives a read or write callback the io_ptr that was set with it; ReadFromBytes finds its PNGBytes
// this way.
png_voidp png_get_io_ptr(png_const_structrp png_ptr)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fGetIoPtr(png_ptr) : nullptr;
}

// Row buffers are sized by this value. After transformations have been asked for, it is right only
// once png_read_update_info has run.
size_t png_get_rowbytes(png_const_structrp png_ptr, png_const_inforp info_ptr)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fGetRowbytes(png_ptr, info_ptr) : 0;
}

int png_image_begin_read_from_memory(png_imagep image, png_const_voidp memory, size_t size)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) return png.fImageBeginReadFromMemory(image, memory, size);
    // snprintf cuts a long reason to the fixed message array and always ends it with a zero.
    // Nothing else in the image is touched, so one that the caller zeroed has nothing for
    // png_image_free to release.
    if (image) std::snprintf(image->message, sizeof image->message, "%s", png.fWhy.c_str());
    return 0;
}

// Sets no message of its own when the library is missing: the begin call has then already failed
// and given the reason.
int png_image_finish_read(png_imagep image, png_const_colorp background, void* buffer, png_int_32 row_stride,
                          void* colormap)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fImageFinishRead(image, background, buffer, row_stride, colormap) : 0;
}

void png_image_free(png_imagep image)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fImageFree(image);
}

// Takes one row pointer for each line of the image, each with room for png_get_rowbytes bytes.
// Damaged data is reported by a jump, not by a result.
void png_read_image(png_structrp png_ptr, png_bytepp image)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fReadImage(png_ptr, image);
}

// Has to follow png_set_read_fn, as the header is fetched through that callback, and to come
// before the width and height are asked for.
void png_read_info(png_structrp png_ptr, png_inforp info_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fReadInfo(png_ptr, info_ptr);
}

void png_read_update_info(png_structrp png_ptr, png_inforp info_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fReadUpdateInfo(png_ptr, info_ptr);
}

// The transformation setters only note a wish. They belong between png_read_info and
// png_read_update_info, which works out the resulting row layout.
void png_set_background(png_structrp png_ptr, png_const_color_16p background_color, int background_gamma_code,
                        int need_expand, double background_gamma)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fSetBackground(png_ptr, background_color, background_gamma_code, need_expand, background_gamma);
}

void png_set_expand(png_structrp png_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fSetExpand(png_ptr);
}

void png_set_gray_to_rgb(png_structrp png_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fSetGrayToRGB(png_ptr);
}

// The header's values must be set before png_write_info writes them.
void png_set_IHDR(png_const_structrp png_ptr, png_inforp info_ptr, png_uint_32 width, png_uint_32 height,
                  int bit_depth, int color_type, int interlace_method, int compression_method, int filter_method)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded)
        png.fSetIHDR(png_ptr, info_ptr, width, height, bit_depth, color_type, interlace_method, compression_method,
                     filter_method);
}

// The result is the number of passes over the rows: 7 for an interlaced image, otherwise 1. The
// fallback of 1 is the plain case.
int png_set_interlace_handling(png_structrp png_ptr)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fSetInterlaceHandling(png_ptr) : 1;
}

// Called through the png_jmpbuf macro, so ReadPNGSize needs it although the name does not appear
// there. The buffer returned belongs to png_ptr and lasts only as long as that structure.
jmp_buf* png_set_longjmp_fn(png_structrp png_ptr, png_longjmp_ptr longjmp_fn, size_t jmp_buf_size)
{
    const PNGLibrary& png = PNGCalls();
    return png.fLoaded ? png.fSetLongjmpFn(png_ptr, longjmp_fn, jmp_buf_size) : nullptr;
}

// io_ptr is stored, not copied from, so what it points to must outlive the reading. ReadPNGSize
// keeps its PNGBytes in a local that lives past the destroy call.
void png_set_read_fn(png_structrp png_ptr, png_voidp io_ptr, png_rw_ptr read_data_fn)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fSetReadFn(png_ptr, io_ptr, read_data_fn);
}

void png_set_strip_16(png_structrp png_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fSetStrip16(png_ptr);
}

// The writing counterpart of png_set_read_fn, with a second callback for flushing the output.
void png_set_write_fn(png_structrp png_ptr, png_voidp io_ptr, png_rw_ptr write_data_fn, png_flush_ptr output_flush_fn)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fSetWriteFn(png_ptr, io_ptr, write_data_fn, output_flush_fn);
}

int png_sig_cmp(png_const_bytep sig, size_t start, size_t num_to_check)
{
    const PNGLibrary& png = PNGCalls();
    // Without the library a PNG is still told by its signature, so that its reading fails for
    // the library's want, not as a file of another kind.
    if (png.fLoaded) return png.fSigCmp(sig, start, num_to_check);
    static const png_byte kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // The signature ends at index 7, so a later start has nothing to compare and counts as a
    // mismatch.
    if (start > 7) return -1;
    // Keeps the comparison inside the eight bytes: start 4 with 8 bytes asked for compares 4. The
    // check above guarantees that the subtraction cannot wrap.
    if (num_to_check > 8 - start) num_to_check = 8 - start;
    return std::memcmp(sig + start, kSignature + start, num_to_check);
}

// Comes last, after every row of every pass has been written; libpng then adds the closing chunk.
void png_write_end(png_structrp png_ptr, png_inforp info_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fWriteEnd(png_ptr, info_ptr);
}

void png_write_info(png_structrp png_ptr, png_const_inforp info_ptr)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fWriteInfo(png_ptr, info_ptr);
}

// Takes one row at a time, top to bottom, and needs png_write_info to have run.
void png_write_row(png_structrp png_ptr, png_const_bytep row)
{
    const PNGLibrary& png = PNGCalls();
    if (png.fLoaded) png.fWriteRow(png_ptr, row);
}

}  // extern "C"
#pragma GCC visibility pop
