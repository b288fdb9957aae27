#pragma once
// The headless user dragging: from a widget (an object library's asset, the page items
// selected in the front layout) to a widget or to a point of a page of the front layout
// document, through the session's drag and drop controller, every step in the user's
// record. A widget that does not show or is disabled cannot be dragged from or onto: the
// refusal is recorded and nothing is dragged.

#include "base/PMPoint.h"
#include "drawing/IDragDropController.h"

#include <string>

class IControlView;
class ILibraryAsset;

class ScriptedDragUser {
public:
    using DragResult = IDragDropController::DragResult;

    // Points in each widget's view coordinates.
    static DragResult DragToWidget(IControlView* source, const PMPoint& from, IControlView* target, const PMPoint& to);
    // As the user drags from a widget onto another one: a press on the source that the
    // source's own event handler may turn into a drag of its own (its drag starter then
    // drops onto `target`, whatever window lies over it), the mouse moving to `to` and
    // released there. When the source makes no drag of its own, it is dragged as by
    // DragToWidget.
    static DragResult PressDragToWidget(IControlView* source, const PMPoint& from, IControlView* target,
                                        const PMPoint& to);
    // The press, the moves and the release on `source` through its own event handler alone:
    // a drag starter it hands the press to drops onto `target`; a press that starts no drag
    // gets the moves it did not follow and the release as events (kNoDrag then).
    static DragResult PressMoveRelease(IControlView* source, const PMPoint& from, IControlView* target,
                                       const PMPoint& to);
    // The widget a drag starter drops onto while PressDragToWidget or PressMoveRelease runs, taken by the first
    // drag that asks (null otherwise: the widget under the release).
    static IControlView* TakeReleaseTarget();
    // Whether the drag starter drops onto the front layout while PressDragToLayout runs, the
    // first drag that asks taking it (false otherwise), with the target's name for the record.
    static bool TakeReleaseOntoLayout(std::string& targetName);
    // `pageIndex` 0 is the first page; `onPage` in the page's coordinates.
    static DragResult DragToLayout(IControlView* source, const PMPoint& from, int32 pageIndex, const PMPoint& onPage);
    // As the user drags from a widget onto a page: the press goes to the source's own event
    // handler first, whose drag starter drops onto the layout at the page's point; a source
    // that makes no drag of its own is dragged as by DragToLayout.
    static DragResult PressDragToLayout(IControlView* source, const PMPoint& from, int32 pageIndex,
                                        const PMPoint& onPage);
    static DragResult DragAssetToLayout(ILibraryAsset* asset, int32 pageIndex, const PMPoint& onPage);
    // The page items selected in the front layout, dragged onto `target`; no drag while none
    // is selected there.
    static DragResult DragSelectionToWidget(IControlView* target, const PMPoint& to);
    // As the user presses on a selected page item of page `pageIndex` and drags the
    // selection onto `target`; no drag (the refusal recorded) when no selected item lies
    // under the point.
    static DragResult DragSelectionFromPage(int32 pageIndex, const PMPoint& onPage, IControlView* target,
                                            const PMPoint& to);
    // A click on page `pageIndex` of the front layout with the selection tool: the page item
    // under the point (the item on the spread that holds what the point hits) becomes the
    // selection, or with `extend` joins it (leaves it when it is selected); on no item the
    // selection goes, unless `extend` keeps it. Answers what is selected after it, for the
    // record ("2 items selected", "nothing selected"), or why nothing could be clicked
    // ("no page 3 ...").
    static std::string ClickOnPage(int32 pageIndex, const PMPoint& onPage, bool extend);
};
