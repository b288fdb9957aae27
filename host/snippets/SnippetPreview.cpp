#include "snippets/SnippetPreview.h"

#include "layout/IFrameList.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/PageItemUtils.h"
#include "text/ITextModel.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The fixed measure text bars are drawn at: a 12 point face, half as wide as high.
constexpr double kCharAdvance = 6.0;
constexpr double kLineHeight = 14.4;
constexpr double kBarHeight = 7.2;
constexpr double kTextInset = 2.0;

constexpr uint8 kWhite = 0xFF;
constexpr uint8 kFrameFill = 0xEE;
constexpr uint8 kOutline = 0x00;
constexpr uint8 kTextBar = 0x99;

// A grey raster over the preview's bounds; points map to pixels by a plain scale.
class Raster {
public:
    Raster(const PMRect& bounds, double scale, int32 width, int32 height)
        : fLeft(bounds.Left().GetValue()),
          fTop(bounds.Top().GetValue()),
          fScale(scale),
          fWidth(width),
          fHeight(height),
          fPixels(static_cast<size_t>(width) * static_cast<size_t>(height), kWhite)
    {
    }

    // Every pixel whose centre lies in the rectangle (at least one pixel each way).
    void Fill(double left, double top, double right, double bottom, uint8 grey)
    {
        int32 x0 = ToPixel(left, fLeft), x1 = ToPixel(right, fLeft);
        int32 y0 = ToPixel(top, fTop), y1 = ToPixel(bottom, fTop);
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, fWidth), y1 = std::min(y1, fHeight);
        for (int32 y = y0; y < y1; ++y)
            std::fill_n(fPixels.begin() + static_cast<ptrdiff_t>(y) * fWidth + x0, std::max(x1 - x0, 0), grey);
    }

    void Outline(double left, double top, double right, double bottom, uint8 grey)
    {
        const double pixel = 1.0 / fScale;
        Fill(left, top, right, top + pixel, grey);
        Fill(left, bottom - pixel, right, bottom, grey);
        Fill(left, top, left + pixel, bottom, grey);
        Fill(right - pixel, top, right, bottom, grey);
    }

    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    const uint8* Row(int32 y) const { return fPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(fWidth); }

private:
    int32 ToPixel(double value, double origin) const
    {
        return static_cast<int32>(std::lround((value - origin) * fScale));
    }

    double fLeft;
    double fTop;
    double fScale;
    int32 fWidth;
    int32 fHeight;
    std::vector<uint8> fPixels;
};

// The widths (in points) of the lines a story's text fills in a column `measure` wide:
// each paragraph breaks where the fixed advance runs past the measure.
std::vector<double> StoryLines(ITextModel* story, double measure)
{
    std::vector<double> lines;
    const int32 perLine = std::max(1, static_cast<int32>(measure / kCharAdvance));
    int32 paragraph = 0;
    auto endParagraph = [&] {
        if (paragraph == 0) lines.push_back(0.0);
        for (int32 left = paragraph; left > 0; left -= perLine) lines.push_back(std::min(left, perLine) * kCharAdvance);
        paragraph = 0;
    };
    // The final paragraph mark ends the last paragraph.
    const int32 length = story->GetPrimaryStoryThreadSpan() - 1;
    for (int32 at = 0; at < length; ++at) {
        if (story->GetChar(at) == u'\r')
            endParagraph();
        else
            ++paragraph;
    }
    endParagraph();
    return lines;
}

// The spline holding a multi-column text frame, and its pasteboard bounds.
PMRect FrameBounds(IDataBase* db, UID textFrame)
{
    InterfacePtr<IHierarchy> hierarchy(db, textFrame, IID_IHIERARCHY);
    return hierarchy ? PageItemUtils::GetPasteboardBounds(UIDRef(db, hierarchy->GetParentUID())) : PMRect();
}

int32 LinesFitting(const PMRect& bounds)
{
    return std::max(0, static_cast<int32>((bounds.Height().GetValue() - kTextInset) / kLineHeight));
}

// Grey bars for the lines of the story that this frame shows: the frames before it in the
// thread take theirs first.
void DrawTextBars(Raster& raster, const UIDRef& spline, const PMRect& bounds)
{
    InterfacePtr<IGraphicFrameData> frameData(spline, IID_IGRAPHICFRAMEDATA);
    if (!frameData || !frameData->IsTextFrame()) return;
    IDataBase* db = spline.GetDataBase();
    InterfacePtr<IMultiColumnTextFrame> textFrame(db, frameData->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(textFrame ? textFrame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    if (!story) return;
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    const double measure = bounds.Width().GetValue() - 2 * kTextInset;
    const std::vector<double> lines = StoryLines(story, measure);

    size_t first = 0;
    const int32 index = frames ? frames->GetFrameIndex(frameData->GetTextContentUID()) : 0;
    for (int32 i = 0; i < index; ++i)
        first += static_cast<size_t>(LinesFitting(FrameBounds(db, frames->GetNthFrameUID(i))));
    const size_t fitting = static_cast<size_t>(LinesFitting(bounds));
    for (size_t line = first; line < lines.size() && line - first < fitting; ++line) {
        const double top = bounds.Top().GetValue() + kTextInset + static_cast<double>(line - first) * kLineHeight;
        const double left = bounds.Left().GetValue() + kTextInset;
        if (lines[line] > 0) raster.Fill(left, top, left + std::min(lines[line], measure), top + kBarHeight, kTextBar);
    }
}

// Frames draw; groups and the content of frames are only walked through (a text frame's
// content would otherwise paint over its own text). Hidden items and all inside them do not.
void DrawItem(Raster& raster, const UIDRef& item)
{
    Utils<IPageItemVisibilityFacade> visibility;
    if (visibility && visibility->IsHidden(item)) return;
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (frame && geometry) {
        const PMRect bounds = PageItemUtils::GetPasteboardBounds(item);
        const double l = bounds.Left().GetValue(), t = bounds.Top().GetValue();
        const double r = bounds.Right().GetValue(), b = bounds.Bottom().GetValue();
        raster.Fill(l, t, r, b, kFrameFill);
        DrawTextBars(raster, item, bounds);
        raster.Outline(l, t, r, b, kOutline);
    }
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i)
        DrawItem(raster, UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)));
}

void WriteBytes(png_structp png, png_bytep bytes, png_size_t count)
{
    auto* stream = static_cast<IPMStream*>(png_get_io_ptr(png));
    if (stream->XferBytes(bytes, static_cast<int32>(count)) != static_cast<int32>(count))
        png_error(png, "write failed");
}

void FlushBytes(png_structp png)
{
    static_cast<IPMStream*>(png_get_io_ptr(png))->Flush();
}

// Rows of grey (one byte a pixel) or RGB (three) pixels.
struct Rows {
    int32 fWidth;
    int32 fHeight;
    int32 fChannels;
    const uint8* fData;
};

// Only plain C data lives in this frame: libpng leaves it through longjmp on errors.
bool Encode(png_structp png, png_infop info, const Rows& rows, IPMStream* stream)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, stream, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.fWidth), static_cast<png_uint_32>(rows.fHeight), 8,
                 rows.fChannels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(rows.fWidth) * static_cast<size_t>(rows.fChannels);
    for (int32 y = 0; y < rows.fHeight; ++y)
        png_write_row(png, const_cast<png_bytep>(rows.fData + static_cast<size_t>(y) * stride));
    png_write_end(png, info);
    return true;
}

SnippetPreview::ContentPainter gContentPainter = nullptr;

}  // namespace

namespace SnippetPreview {

void SetContentPainter(ContentPainter painter)
{
    gContentPainter = painter;
}

ContentPainter GetContentPainter()
{
    return gContentPainter;
}

void GetPixelSize(const PMRect& bounds, PMReal resolution, int32& width, int32& height)
{
    const double scale = resolution.GetValue() / 72.0;
    // A hair below the next whole pixel still counts as that pixel: 1e-8 is the host's tolerance.
    width = std::max(1, static_cast<int32>(std::ceil(bounds.Width().GetValue() * scale - 1e-8)));
    height = std::max(1, static_cast<int32>(std::ceil(bounds.Height().GetValue() * scale - 1e-8)));
}

ErrorCode WritePNG(IPMStream* stream, const UIDList& items, const PMRect& bounds, PMReal resolution, bool rgbOut)
{
    if (!stream || !stream->IsWriting() || resolution <= 0.0) return kFailure;
    int32 width = 0, height = 0;
    GetPixelSize(bounds, resolution, width, height);
    const double scale = resolution.GetValue() / 72.0;
    std::vector<uint8> rgb;
    Raster raster(bounds, scale, gContentPainter ? 1 : width, gContentPainter ? 1 : height);
    Rows rows{width, height, 3, nullptr};
    if (gContentPainter && gContentPainter(items, bounds, scale, width, height, rgb) &&
        rgb.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        rows.fData = rgb.data();
    } else {
        raster = Raster(bounds, scale, width, height);
        for (int32 i = 0; i < items.Length(); ++i) DrawItem(raster, items.GetRef(i));
        rows = Rows{width, height, 1, raster.Row(0)};
        if (rgbOut) {
            rgb.clear();
            rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
            for (int32 y = 0; y < height; ++y)
                for (int32 x = 0; x < width; ++x) rgb.insert(rgb.end(), 3, raster.Row(y)[x]);
            rows = Rows{width, height, 3, rgb.data()};
        }
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && Encode(png, info, rows, stream);
    png_destroy_write_struct(&png, &info);
    return written && stream->GetStreamState() == IPMStream::kStreamStateGood ? kSuccess : kFailure;
}

}  // namespace SnippetPreview
