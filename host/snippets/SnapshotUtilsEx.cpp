/*
 * Renders one page item to a PNG held in memory and writes those bytes to a stream on request.
 * Draw has to succeed before ExportImageToPNG has anything to write. It discards the previous
 * picture first, so a failed Draw leaves nothing to export.
 */
#include "snippets/SnapshotUtilsEx.h"

#include "snippets/SnippetPreview.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

// The minimum resolution is a floor: 72 desired with a minimum of 150 gives 150.
SnapshotUtilsEx::SnapshotUtilsEx(const UIDRef& item, PMReal xScale, PMReal yScale, PMReal desiredResolution,
                                 PMReal minimumResolution, PMReal bleed, eColorSpace colorSpace, bool16 addAlpha)
    : fItem(item),
      fXScale(xScale),
      fYScale(yScale),
      fResolution(std::max(desiredResolution, minimumResolution)),
      fBleed(bleed),
      fColorSpace(colorSpace),
      fAddAlpha(addAlpha)
{
}

ErrorCode SnapshotUtilsEx::Draw(int32 drawingFlags, int32 transparency, PMReal quality)
{
    fDrawingFlags = drawingFlags;
    fTransparency = transparency;
    fQuality = quality;
    fPNG.clear();
    fPixelWidth = fPixelHeight = 0;
    InterfacePtr<IGeometry> geometry(fItem, IID_IGEOMETRY);
    InterfacePtr<IHierarchy> hierarchy(fItem, IID_IHIERARCHY);
    // Alpha is refused because SnippetPreview encodes grey or RGB pixels, neither with an alpha
    // channel.
    if (!geometry || !hierarchy || fAddAlpha) return kFailure;
    // A single resolution serves both directions, so the two scales must be equal.
    if (fXScale <= 0.0 || fXScale != fYScale || fResolution <= 0.0) return kFailure;
    PMRect bounds = PageItemUtils::GetPasteboardBounds(fItem);
    // A negative inset grows the rectangle: a bleed of 9 turns 100 by 50 into 118 by 68.
    bounds.Inset(-fBleed, -fBleed);
    if (bounds.Width() <= 0.0 || bounds.Height() <= 0.0) return kFailure;

    // Resolution 72 at scale 2 gives 144, so 100 points become 200 pixels.
    const PMReal resolution = fResolution * fXScale;
    InterfacePtr<MemoryStream> picture(StreamUtil::CreateMemoryStreamWrite());
    if (!picture ||
        SnippetPreview::WritePNG(picture.get(), UIDList(fItem), bounds, resolution, fColorSpace == kCsRGB) != kSuccess)
        return kFailure;
    fPNG = picture->GetBytes();
    // Takes the same bounds and resolution as WritePNG, so the size matches the picture.
    SnippetPreview::GetPixelSize(bounds, resolution, fPixelWidth, fPixelHeight);
    return kSuccess;
}

ErrorCode SnapshotUtilsEx::ExportImageToPNG(IPMStream* stream, int32 options)
{
    fPNGOptions = options;
    if (fPNG.empty() || !stream || !stream->IsWriting()) return kFailure;
    const int32 count = static_cast<int32>(fPNG.size());
    if (stream->XferBytes(fPNG.data(), count) != count) return kFailure;
    return stream->GetStreamState() == IPMStream::kStreamStateGood ? kSuccess : kFailure;
}
