#pragma once
// The headless user dragging: from a widget (an object library's asset, the page items
// selected in the front layout) to a widget or to a point of a page of the front layout
// document, through the session's drag and drop controller, every step in the user's
// record. A widget that does not show or is disabled cannot be dragged from or onto: the
// refusal is recorded and nothing is dragged.

#include "base/PMPoint.h"
#include "drawing/IDragDropController.h"

class IControlView;
class ILibraryAsset;

class ScriptedDragUser {
public:
    using DragResult = IDragDropController::DragResult;

    // Points in each widget's view coordinates.
    static DragResult DragToWidget(IControlView* source, const PMPoint& from, IControlView* target, const PMPoint& to);
    // `pageIndex` 0 is the first page; `onPage` in the page's coordinates.
    static DragResult DragToLayout(IControlView* source, const PMPoint& from, int32 pageIndex, const PMPoint& onPage);
    static DragResult DragAssetToLayout(ILibraryAsset* asset, int32 pageIndex, const PMPoint& onPage);
    // The page items selected in the front layout, dragged onto `target`; no drag while none
    // is selected there.
    static DragResult DragSelectionToWidget(IControlView* target, const PMPoint& to);
};
