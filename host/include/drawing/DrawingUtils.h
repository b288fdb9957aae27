#pragma once
// Making ports, and the layout view drops land on.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"

class IGraphicsPort;
class ILibraryAsset;
class IPMUnknown;

namespace DrawingUtils {
// A new recording port (one reference for the caller), or null when the class is not
// registered.
IGraphicsPort* NewRecordingPort();
// The view of the front layout document (one reference; its ILayoutControlData names the
// document), or null when no document is in front.
IPMUnknown* QueryFrontLayoutView();
// A point on page `pageIndex` (0 the first) of the front document, in page coordinates, on
// the pasteboard; false when there is no such page.
bool PagePointToPasteboard(int32 pageIndex, const PMPoint& onPage, PMPoint& onPasteboard);
// A drag source that gives `asset`'s page items (one reference), or null without an asset.
IPMUnknown* QueryLibraryAssetDragSource(ILibraryAsset* asset);
// A drag source that gives the page items selected in the front layout (one reference):
// their snippet and their list, in the page-item flavour. It will not drag while no page
// item is selected there.
IPMUnknown* QueryLayoutSelectionDragSource();
}  // namespace DrawingUtils
