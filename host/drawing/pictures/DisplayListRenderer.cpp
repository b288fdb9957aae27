/*
 * Replays the paints of a display list through cairo, onto a pixel surface for PNG files and RGB
 * buffers or onto PDF pages. The bitmap routes share one helper that whitens the surface and maps
 * the wanted area to its corner; a PDF page sets its own size and clip, and all of them then hand
 * the list to the same per-paint drawing. File output from cairo streams through a checked writer
 * that remembers the first failure, and the target is replaced only in a last, separate step. A
 * PDF therefore needs its pages added first and Finish called after them.
 */
#include "drawing/DisplayListRenderer.h"

#include "TextSetter.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/UnicodeUtils.h"
#include "compose/TextMetric.h"
#include "drawing/FontStack.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "drawing/PDFExportTesting.h"
#include "objectmodel/InterfacePtr.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Bytes the renderer may still write before its writes fail as on a full disk; negative: all.
int64 gBytesBeforeFailure = -1;

// Matches anywhere in the name, in these two spellings only: "Arial Bold" and "Semibold" count as
// bold, "Arial Black" does not. The answer picks the metric's widths in DrawText, not the font
// that is drawn.
bool IsBold(const std::string& fontName)
{
    return fontName.find("Bold") != std::string::npos || fontName.find("bold") != std::string::npos;
}

// The advance the host's metric gives the text, unit by unit as the composer measures it.
double MetricWidth(std::string_view utf8, double size, bool bold)
{
    double width = 0;
    // Goes by UTF-16 unit, so a character outside the basic plane adds the widths of its two
    // surrogates.
    for (char16_t unit : UnicodeUtils::UTF8ToUTF16(utf8)) width += TextMetric::CharWidth(unit, size, 100.0, bold);
    return width;
}

bool Finite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

// A matrix with a NaN or infinite entry would put the cairo context into its error state. That
// state is never left, so every later paint on the same context would silently vanish; callers
// skip the one paint instead.
bool SoundMatrix(const PMMatrix& m)
{
    return Finite({ToDouble(m[PMMatrix::kA]), ToDouble(m[PMMatrix::kB]), ToDouble(m[PMMatrix::kC]),
                   ToDouble(m[PMMatrix::kD]), ToDouble(m[PMMatrix::kTX]), ToDouble(m[PMMatrix::kTY])});
}

cairo_matrix_t ToCairo(const PMMatrix& m)
{
    cairo_matrix_t out;
    cairo_matrix_init(&out, ToDouble(m[PMMatrix::kA]), ToDouble(m[PMMatrix::kB]), ToDouble(m[PMMatrix::kC]),
                      ToDouble(m[PMMatrix::kD]), ToDouble(m[PMMatrix::kTX]), ToDouble(m[PMMatrix::kTY]));
    return out;
}

// How much the paint's transformation enlarges lengths (line widths, dashes).
double LengthScale(const PMMatrix& m)
{
    // The root of the determinant is the mean enlargement of the two axes. Scaling by 2 across and
    // 8 down gives a determinant of 16 and a factor of 4; a pure rotation gives 1. A mirroring
    // matrix has a negative determinant, hence the absolute value.
    const double det =
        ToDouble(m[PMMatrix::kA]) * ToDouble(m[PMMatrix::kD]) - ToDouble(m[PMMatrix::kB]) * ToDouble(m[PMMatrix::kC]);
    return std::sqrt(std::fabs(det));
}

// Takes the points as they stand, without the paint's fMatrix, unlike text and pictures, which are
// drawn under it. That is why the stroke branch has to scale line widths and dashes itself.
void BuildPath(cairo_t* cr, const IDisplayList::Paint& paint)
{
    // cairo_save does not cover the current path, so anything left over from before has to be
    // cleared here.
    cairo_new_path(cr);
    for (const IDisplayList::PathElement& element : paint.fElements) {
        const double* p = element.fPoints;
        // All six numbers are checked whatever the kind, so an 'M' with a NaN in a slot it does
        // not use is dropped too. Only that element is lost; the rest of the path goes on.
        if (!Finite({p[0], p[1], p[2], p[3], p[4], p[5]})) continue;
        switch (element.fKind) {
            case 'M':
                cairo_move_to(cr, p[0], p[1]);
                break;
            case 'L':
                cairo_line_to(cr, p[0], p[1]);
                break;
            case 'C':
                cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
                break;
            case 'Z':
                cairo_close_path(cr);
                break;
            default:
                break;
        }
    }
}

// The caller owns the result and must destroy it, also when it comes back in an error state.
cairo_surface_t* PixelSurface(const IDisplayList::Pixels& pixels)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.fWidth, pixels.fHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, or
    // it may go on using what it had cached.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32 y = 0; y < pixels.fHeight; ++y) {
        // Rows are found by cairo's stride, which need not equal the width times four, while the
        // source rows are packed. The words are copied unconverted, so they must already be in
        // cairo's form: native-endian ARGB with the colours multiplied by alpha.
        auto* row = reinterpret_cast<uint32*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        const uint32* in = pixels.fARGB.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.fWidth);
        std::copy(in, in + pixels.fWidth, row);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

void DrawText(cairo_t* cr, const IDisplayList::Paint& paint)
{
    // Written as !(size > 0) so that a NaN size is refused along with zero and negative ones.
    if (paint.fText.empty() || !(paint.fFontSize > 0) || !Finite({paint.fX, paint.fY, paint.fFontSize})) return;
    const bool bold = IsBold(paint.fFontName);
    cairo_save(cr);
    cairo_matrix_t matrix = ToCairo(paint.fMatrix);
    cairo_transform(cr, &matrix);
    // Each piece across the room the metric gives it, in the run's direction.
    const double whole = MetricWidth(paint.fText, paint.fFontSize, bold);
    // Width used up so far, in the order of the pieces. With fX 10 and pieces 30 and 20 wide, left
    // to right starts them at 10 and 40; right to left counts back from the far end, 10 + 50 - 0 -
    // 30 = 30 and then 10 + 50 - 30 - 20 = 10.
    double done = 0;
    for (std::string_view piece : TextSetter::Pieces(paint.fText)) {
        const double width = MetricWidth(piece, paint.fFontSize, bold);
        const double x = paint.fRightToLeft ? paint.fX + whole - done - width : paint.fX + done;
        TextSetter::Show(cr, piece, x, paint.fY, paint.fFontSize, paint.fFontName, width, paint.fRightToLeft);
        done += width;
    }
    cairo_restore(cr);
}

// An icon is moved to (fX, fY) and drawn at one unit per pixel; an image is placed by
// fImageMatrix, applied inside fMatrix. Both values are checked for both kinds, so an icon with a
// non-finite image matrix is skipped as well.
void DrawPixels(cairo_t* cr, const IDisplayList::Paint& paint, bool isIcon)
{
    if (!paint.fPixels || paint.fPixels->fWidth <= 0 || paint.fPixels->fHeight <= 0) return;
    if (!SoundMatrix(paint.fImageMatrix) || !Finite({paint.fX, paint.fY})) return;
    cairo_save(cr);
    cairo_matrix_t matrix = ToCairo(paint.fMatrix);
    cairo_transform(cr, &matrix);
    if (isIcon) cairo_translate(cr, paint.fX, paint.fY);
    cairo_matrix_t image = ToCairo(paint.fImageMatrix);
    if (!isIcon) cairo_transform(cr, &image);
    cairo_surface_t* surface = PixelSurface(*paint.fPixels);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // The picture has replaced the source colour that carried the opacity, so the opacity is given
    // again here.
    cairo_paint_with_alpha(cr, paint.fOpacity);
    // Drops only this function's reference; the context's source holds its own until the restore
    // below.
    cairo_surface_destroy(surface);
    cairo_restore(cr);
}

// Everything set for one paint lies between a save and a restore, so no clip, colour, dash or
// matrix reaches the next. An operation with an unknown name draws nothing.
void DrawPaint(cairo_t* cr, const IDisplayList::Paint& paint)
{
    if (!SoundMatrix(paint.fMatrix)) return;
    cairo_save(cr);
    if (paint.fClipped) {
        // An empty clip hides the whole paint, so it ends here, with the save still balanced.
        if (paint.fClip.IsEmpty()) {
            cairo_restore(cr);
            return;
        }
        // The clip is set before any matrix of the paint, so it is read in page coordinates.
        cairo_rectangle(cr, ToDouble(paint.fClip.Left()), ToDouble(paint.fClip.Top()), ToDouble(paint.fClip.Width()),
                        ToDouble(paint.fClip.Height()));
        cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, paint.fRed, paint.fGreen, paint.fBlue, paint.fOpacity);
    const std::string& operation = paint.fOperation;
    if (operation == "fill" || operation == "fillrect") {
        BuildPath(cr, paint);
        cairo_fill(cr);
    } else if (operation == "stroke") {
        BuildPath(cr, paint);
        const double scale = LengthScale(paint.fMatrix);
        cairo_set_line_width(cr, paint.fLineWidth * scale);
        std::vector<double> dash;
        bool drawn = false;
        for (double length : paint.fDash) {
            dash.push_back(std::fabs(length) * scale);
            drawn = drawn || length != 0;
        }
        // Cairo treats a negative length or an all-zero pattern as an error that would stop the
        // context for good. Lengths are therefore made positive, and a pattern without any nonzero
        // length is left out, which gives a solid line. At scale 2, {3, 0} is set as {6, 0}.
        if (drawn) cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), paint.fDashOffset * scale);
        cairo_stroke(cr);
    } else if (operation == "text") {
        DrawText(cr, paint);
    } else if (operation == "image") {
        DrawPixels(cr, paint, false);
    } else if (operation == "icon") {
        DrawPixels(cr, paint, true);
    }
    cairo_restore(cr);
}

// The new picture's bytes, every write checked and put in the file's place only when all were
// written, as every file is replaced: cairo's own file output neither sees a failing close nor
// says why a write failed, and a cut file must never be taken for a whole one.
class CheckedFile {
public:
    explicit CheckedFile(const std::filesystem::path& file) : fReplacer(IDFile(file))
    {
        if (!fReplacer.GetStream()) fError = fReplacer.GetFailure();
    }
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Cairo takes a plain function pointer, so the object travels as the closure. It must stay at
    // the same address until the surface has been finished.
    static cairo_status_t WriteTo(void* closure, const unsigned char* data, unsigned int length)
    {
        return static_cast<CheckedFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
    }

    bool Write(const unsigned char* data, size_t length)
    {
        IPMStream* stream = fReplacer.GetStream();
        // After the first failure nothing more is written, and the first reason is the one kept.
        if (!stream || !fError.empty()) return false;
        size_t chunk = length;
        // With 10 bytes left, a write of 8 passes and leaves 2; the next write of 8 stores 2 bytes
        // and then fails as a full disk would, leaving a partly written file for the caller to
        // cope with.
        if (gBytesBeforeFailure >= 0) chunk = std::min(chunk, static_cast<size_t>(gBytesBeforeFailure));
        if (chunk > 0) stream->XferBytes(const_cast<unsigned char*>(data), static_cast<int32>(chunk));
        if (gBytesBeforeFailure >= 0) gBytesBeforeFailure -= static_cast<int64>(chunk);
        if (chunk < length) return Fail(ENOSPC);
        if (stream->GetStreamState() == IPMStream::kStreamStateGood) return true;
        fError = fReplacer.GetFailure();
        return false;
    }

    // Puts the new picture in the file's place: false, the system's reason in `error`, when
    // anything of it failed; what was there then stays.
    bool Place(cairo_status_t drawn, std::string& error)
    {
        // A write error has already stored the system's reason, which says more than cairo's
        // general status, so cairo's is taken only when there is none. Commit runs only if both
        // are clear.
        if (fError.empty() && drawn != CAIRO_STATUS_SUCCESS) fError = cairo_status_to_string(drawn);
        if (fError.empty() && fReplacer.Commit() != kSuccess) fError = fReplacer.GetFailure();
        if (fError.empty()) return true;
        error = fError;
        return false;
    }

private:
    bool Fail(int number)
    {
        if (fError.empty()) fError = std::strerror(number);
        return false;
    }

    FileReplacer fReplacer;
    // Empty as long as nothing has failed; Write and Place both decide by it.
    std::string fError;
};

// The list's paints onto `cr`, whose user space is already the page's.
void DrawList(cairo_t* cr, const IDisplayList* list)
{
    if (!list) return;
    for (const IDisplayList::Paint& paint : list->GetPaints()) DrawPaint(cr, paint);
}

// `area` of `list` on white, at `pixelsPerPoint`, over the whole of `surface`.
void DrawArea(cairo_surface_t* surface, const IDisplayList* list, const PMRect& area, double pixelsPerPoint)
{
    // White goes on before the scaling, over the whole surface. The shift is then in points: with
    // the area's left edge at 50 and 2 pixels per point, x = 60 lands on pixel 20.
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
    cairo_translate(cr, -ToDouble(area.Left()), -ToDouble(area.Top()));
    DrawList(cr, list);
    cairo_destroy(cr);
}

// Beyond this a picture would need gigabytes: nobody asks for that on purpose.
constexpr double kMostPixels = 400e6;

}  // namespace

bool DisplayListRenderer::WritePNG(const IDisplayList* list, const PMRect& area, double pixelsPerPoint,
                                   const std::filesystem::path& file, std::string& error)
{
    const double width = std::ceil(ToDouble(area.Width()) * pixelsPerPoint);
    const double height = std::ceil(ToDouble(area.Height()) * pixelsPerPoint);
    // Sizes are rounded up, so 100.2 points at 2 pixels per point make 201 pixels. The negated
    // test also catches NaN, and the limit is checked in doubles, before the casts to int.
    if (!(width >= 1 && height >= 1) || width * height > kMostPixels) {
        error = "the picture would be " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    DrawArea(surface, list, area, pixelsPerPoint);
    CheckedFile out(file);
    // A surface cairo could not create, for instance one with a side too long for it, returns its
    // error from this call, and Place passes it on.
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, &CheckedFile::WriteTo, &out);
    cairo_surface_destroy(surface);
    if (out.Place(status, error)) return true;
    error = file.string() + " cannot be written: " + error;
    return false;
}

// The caller fixes the pixel size, and whatever the area does not cover shows white or paints
// lying beyond it. On false, `rgb` is left as it was.
bool DisplayListRenderer::RenderRGB(const IDisplayList* list, const PMRect& area, double pixelsPerPoint, int32 width,
                                    int32 height, std::vector<uint8>& rgb)
{
    if (width <= 0 || height <= 0 || static_cast<double>(width) * height > kMostPixels) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    DrawArea(surface, list, area, pixelsPerPoint);
    cairo_surface_flush(surface);
    const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (drawn) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Three bytes per pixel with no padding between rows: 3 x 2 pixels take 18 bytes.
        rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        uint8* out = rgb.data();
        for (int32 y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const uint32*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
            // Shifting the whole word gives red, green, blue on any byte order: 0x00FF8000 becomes
            // 255, 128, 0.
            for (int32 x = 0; x < width; ++x) {
                *out++ = static_cast<uint8>(row[x] >> 16);
                *out++ = static_cast<uint8>(row[x] >> 8);
                *out++ = static_cast<uint8>(row[x]);
            }
        }
    }
    cairo_surface_destroy(surface);
    return drawn;
}

// Each character is listed once, in order of first appearance, and is tested against the font of
// the paint it stands in, so it counts even if another paint's font has it. A null list gives an
// empty result.
std::u32string DisplayListRenderer::GetMissingCharacters(const IDisplayList* list)
{
    std::u32string missing;
    for (const IDisplayList::Paint& paint : list ? list->GetPaints() : std::vector<IDisplayList::Paint>()) {
        if (paint.fOperation != "text") continue;
        for (char32_t c : FontStack::Get().GetMissingCharacters(paint.fText, std::string_view(paint.fFontName)))
            if (missing.find(c) == std::u32string::npos) missing.push_back(c);
    }
    return missing;
}

bool DisplayListRenderer::WritePortPNG(IGraphicsPort* port, const PMRect& area, const std::filesystem::path& file,
                                       std::string& error)
{
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    InterfacePtr<IViewPort> view(port, IID_IVIEWPORT);
    if (!list) {
        error = "the port keeps no display list";
        return false;
    }
    // Without a view the picture gets one pixel per point.
    return WritePNG(list.get(), area, view ? ToDouble(view->GetDisplayScale()) : 1.0, file, error);
}

// Kept on the heap so that the address of fOut, which cairo holds as its closure, never changes.
// Null pointers mean the document has been finished.
struct DisplayListPDFWriter::Surface {
    explicit Surface(const std::filesystem::path& file) : fOut(file) {}
    CheckedFile fOut;
    cairo_surface_t* fSurface = nullptr;
    cairo_t* fContext = nullptr;
};

DisplayListPDFWriter::DisplayListPDFWriter(const std::filesystem::path& file)
    : fSurface(std::make_unique<Surface>(file))
{
    // Each page sets its own size; this one is replaced before anything is drawn.
    fSurface->fSurface = cairo_pdf_surface_create_for_stream(&CheckedFile::WriteTo, &fSurface->fOut, 612, 792);
    fSurface->fContext = cairo_create(fSurface->fSurface);
}

// Left without Finish, the file is not written: what was there stays.
DisplayListPDFWriter::~DisplayListPDFWriter()
{
    if (!fSurface->fSurface) return;
    // Finishing still sends bytes to fOut, which outlives this body as a part of fSurface. Place
    // is not called, so nothing is committed.
    cairo_destroy(fSurface->fContext);
    cairo_surface_finish(fSurface->fSurface);
    cairo_surface_destroy(fSurface->fSurface);
}

void DisplayListPDFWriter::AddPage(const IDisplayList* list, const PMRect& area)
{
    if (!fSurface->fContext) return;
    const double width = std::max(1.0, ToDouble(area.Width()));
    const double height = std::max(1.0, ToDouble(area.Height()));
    // Cairo wants a page's size before anything is drawn on it. An area from (50, 100) to (250,
    // 400) gives a page of 200 x 300 points with (50, 100) at its corner.
    cairo_pdf_surface_set_size(fSurface->fSurface, width, height);
    cairo_t* cr = fSurface->fContext;
    cairo_save(cr);
    // The clip comes before the shift, while coordinates still start at the page's corner; it
    // keeps out paints beyond the area.
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_translate(cr, -ToDouble(area.Left()), -ToDouble(area.Top()));
    DrawList(cr, list);
    cairo_restore(cr);
    cairo_show_page(cr);
    ++fPages;
}

bool DisplayListPDFWriter::Finish(std::string& error)
{
    if (!fSurface->fSurface) return true;
    // The context's status has to be read before it is destroyed. The surface's is read after the
    // finish, since that writes the rest of the PDF and may be where a write fails.
    cairo_status_t status = cairo_status(fSurface->fContext);
    cairo_destroy(fSurface->fContext);
    cairo_surface_finish(fSurface->fSurface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(fSurface->fSurface);
    cairo_surface_destroy(fSurface->fSurface);
    // Cleared so that the destructor, a later AddPage and a second Finish find nothing to do.
    fSurface->fSurface = nullptr;
    fSurface->fContext = nullptr;
    return fSurface->fOut.Place(status, error);
}

void PDFExportTesting::FailWritesAfter(int64 bytes)
{
    // One count for the whole process, used up across files; once at 0 every non-empty write fails
    // until it is set again. A negative number lifts the limit.
    gBytesBeforeFailure = bytes;
}
