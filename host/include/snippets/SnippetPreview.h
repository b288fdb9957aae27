#pragma once
// Previews of page items as PNG images, for snippet files and image exports. A preview
// is a plain raster of the items' geometry: white ground, each frame filled light grey with
// a black outline, the text of a text frame as grey bars, one per line it would fill at a
// fixed measure; hidden items are left out. The same items give the same bytes.

#include "base/PMRect.h"
#include "base/UID.h"

class IPMStream;

namespace SnippetPreview {
// Pixels across and down for `bounds` (points) at `resolution` dots per inch: rounded up,
// at least one each way.
void GetPixelSize(const PMRect& bounds, PMReal resolution, int32& width, int32& height);
// Draws `items` and everything below them, as far as they lie in `bounds` (pasteboard
// coordinates of their spread), and writes the PNG at the stream's position.
ErrorCode WritePNG(IPMStream* stream, const UIDList& items, const PMRect& bounds, PMReal resolution);
}  // namespace SnippetPreview
