#pragma once
// Previews of page items as PNG images, for snippet files and image exports. With a
// content painter (the drawing module's layout draw pass sets one) a preview shows the
// items as pictures of the layout do: their fills, strokes, text and images, in colour.
// Without one it is a plain raster of the items' geometry: white ground, each frame filled
// light grey with a black outline, the text of a text frame as grey bars, one per line it
// would fill at a fixed measure. Hidden items are left out. The same items give the same
// bytes.

#include "base/PMRect.h"
#include "base/UID.h"

#include <vector>

class IPMStream;

namespace SnippetPreview {
// Pixels across and down for `bounds` (points) at `resolution` dots per inch: rounded up,
// at least one each way.
void GetPixelSize(const PMRect& bounds, PMReal resolution, int32& width, int32& height);
// Draws `items` and everything below them, as far as they lie in `bounds` (pasteboard
// coordinates of their spread), and writes the PNG at the stream's position. With `rgb` the
// plain raster is written in colour too (its greys as RGB), as the painter's pictures are.
ErrorCode WritePNG(IPMStream* stream, const UIDList& items, const PMRect& bounds, PMReal resolution, bool rgb = false);

// Paints `items` as they lie in `bounds` at `pixelsPerPoint` into `rgb` (width x height
// pixels, three bytes each, rows top to bottom); false leaves the preview to the plain raster.
using ContentPainter = bool (*)(const UIDList& items, const PMRect& bounds, double pixelsPerPoint, int32 width,
                                int32 height, std::vector<uint8>& rgb);
void SetContentPainter(ContentPainter painter);
ContentPainter GetContentPainter();
}  // namespace SnippetPreview
