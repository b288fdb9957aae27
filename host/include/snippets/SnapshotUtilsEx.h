#pragma once
// Pictures of a page item, as the host's snapshot utility makes them for previews: the item
// and everything inside it drawn over its pasteboard bounds (grown by the bleed) by the
// snippet preview renderer (snippets/SnippetPreview.h), then written as PNG.
//
//   SnapshotUtilsEx snapshot(item, 1.0, 1.0, 72.0, 72.0, 0.0, SnapshotUtilsEx::kCsRGB, kFalse);
//   if (snapshot.Draw(flags, transparency, quality) == kSuccess) snapshot.ExportImageToPNG(stream, options);
//
// One pixel stands for 72 / resolution points at scale 1; the resolution is the desired one,
// raised to the minimum. The renderer draws one way whatever the drawing flags, transparency
// setting, quality and PNG options say: they are kept as asked.

#include "base/PMRect.h"
#include "base/UID.h"

#include <vector>

class IPMStream;

class SnapshotUtilsEx {
public:
    // The pictures are RGB (the plain raster's greys too).
    enum eColorSpace : int32 { kCsRGB = 1 };

    SnapshotUtilsEx(const UIDRef& item, PMReal xScale, PMReal yScale, PMReal desiredResolution,
                    PMReal minimumResolution, PMReal bleed, eColorSpace colorSpace, bool16 addAlpha);

    // Renders the picture. kFailure, and nothing to export, for an item without geometry in a
    // database, scales that are not positive or differ (the renderer has one scale both
    // ways), a resolution that is not positive, or an alpha channel (it draws on white).
    ErrorCode Draw(int32 drawingFlags, int32 transparency, PMReal quality);
    // Writes the drawn picture at the stream's position; kFailure before a Draw that worked
    // or when the stream fails.
    ErrorCode ExportImageToPNG(IPMStream* stream, int32 options);

    // The drawn picture's size in pixels (0 before Draw) and the settings it was asked with.
    int32 GetPixelWidth() const { return fPixelWidth; }
    int32 GetPixelHeight() const { return fPixelHeight; }
    int32 GetDrawingFlags() const { return fDrawingFlags; }
    int32 GetTransparency() const { return fTransparency; }
    PMReal GetQuality() const { return fQuality; }
    int32 GetPNGOptions() const { return fPNGOptions; }

private:
    UIDRef fItem;
    PMReal fXScale;
    PMReal fYScale;
    PMReal fResolution;
    PMReal fBleed;
    eColorSpace fColorSpace;
    bool16 fAddAlpha;
    int32 fDrawingFlags = 0;
    int32 fTransparency = 0;
    PMReal fQuality = 0;
    int32 fPNGOptions = 0;
    int32 fPixelWidth = 0;
    int32 fPixelHeight = 0;
    std::vector<uint8> fPNG;
};
