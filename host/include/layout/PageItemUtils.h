#pragma once
// Making page items and finding where they go. Items are made by commands, so making
// one is a step the user can undo.

#include "base/PMRect.h"
#include "base/UID.h"

class ICommand;

namespace PageItemUtils {
// The command that makes a spline item under `parent` (a spread layer or a page item),
// `boundsInParent` in the parent's space; with `story`, a text frame of that story at
// `threadIndex` of its thread (-1: last). After processing, its item list holds the new
// item. One reference for the caller; null when the class is not registered.
ICommand* CreateNewPageItemCmd(const UIDRef& parent, const PMRect& boundsInParent, UID story = kInvalidUID,
                               int32 threadIndex = -1);
// Makes and processes that command; answers the new item, or UIDRef::gNull on failure
// (the global error code then tells why).
UIDRef CreateSplineItem(const UIDRef& parent, const PMRect& boundsInParent, UID story = kInvalidUID,
                        int32 threadIndex = -1);

// The spread layer that items placed on `page` belong in: the spread layer of `docLayer`
// (kInvalidUID: the active layer) on the page's spread.
UIDRef GetPageItemParent(const UIDRef& page, UID docLayer = kInvalidUID);
// `rect` given in the page's space (0,0 its top left corner), in its spread's space.
PMRect PageToSpread(const UIDRef& page, const PMRect& rect);
// The item's path bounds in its spread's space (for the first spread, the pasteboard's;
// later spreads lie further down the pasteboard: IGeometryFacade has bounds in any space).
PMRect GetPasteboardBounds(const UIDRef& item);
}  // namespace PageItemUtils
