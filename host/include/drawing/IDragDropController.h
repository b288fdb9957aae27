#pragma once
// The session's drag and drop (on the session): the drag under way, its source and target,
// its items, and the exchange handlers that take its flavours in. RunDrag carries out a
// whole drag as the user makes it, in this order: the source will drag, its outline, its
// items and flavours; the target is entered, asked whether it accepts, moved within; then
// it drops (in one abortable sequence, rolled back when it fails) or is left. The
// session's subject tells kDragStateChangedMessage on IID_IDRAGDROPSTATEPROTOCOL as the
// drag starts and as it ends (after the drop). Each step goes into the user's record.

#include "base/PMPoint.h"
#include "drawing/DragDropTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class DataObjectIterator;
class IDataExchangeHandler;
class IDragDropSource;
class IDragDropTarget;
class IPMDataObject;

class IDragDropController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAGDROPCONTROLLER;

    enum class DragResult { kNoDrag, kRefused, kDropped, kDropFailed };

    // `source` and `target` are bosses (a widget, the layout view) that carry
    // IDragDropSource and IDragDropTarget; `sourceName`, `targetName` name them in the record.
    virtual DragResult RunDrag(IPMUnknown* source, const PMPoint& from, const std::string& sourceName,
                               IPMUnknown* target, const PMPoint& to, const std::string& targetName) = 0;

    virtual bool16 IsDragInProgress() const = 0;
    // Borrowed; null when no drag is under way.
    virtual IDragDropSource* GetSource() const = 0;
    virtual IDragDropTarget* GetTarget() const = 0;

    // For the source: a new item of the drag (borrowed, valid while the drag lasts).
    virtual IPMDataObject* AddDragItem() = 0;
    virtual DataObjectIterator GetDragItemIterator() const = 0;

    // The handler of `flavor` (borrowed, valid while the session lives), or null.
    virtual IDataExchangeHandler* QueryHandler(PMFlavor flavor) = 0;
    // The handler the source named for its flavour.
    virtual void SetSourceHandler(IDataExchangeHandler* handler) = 0;
    virtual IDataExchangeHandler* GetSourceHandler() const = 0;
    // For the target: takes the drag's items of `flavor` in through its handler, which
    // becomes the target handler. A failure answers why.
    virtual ErrorCode InternalizeDrag(PMFlavor flavor) = 0;
    virtual IDataExchangeHandler* GetTargetHandler() const = 0;

    // The two questions a target asks of a drop to know whether it moves what was dragged
    // or copies it; either answering true makes it a move. Asked during the drop: whether
    // the user released without the copy modifier (Alt), and whether the drop ends on the
    // widget the drag started from. Both false outside a drag.
    virtual bool16 IsMoveByModifiers() const = 0;
    virtual bool16 IsDropOnSource() const = 0;
    // Where the pointer is over the target, as the target was told it (its DoDragEnter and
    // DoDragWithin point); (0, 0) outside a drag.
    virtual PMPoint GetDropPoint() const = 0;
};
