#pragma once
// The row renderer of a table control, on the control's boss. Within one paint the view
// calls AttachController once, DrawRow once for each existing row it paints from top to
// bottom, then EndDraw once; a paint that ends early leaves out EndDraw, so a renderer
// tolerates a later AttachController without one. The view paints nothing of a row itself
// and does not restore the port between rows.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "objectmodel/IPMUnknown.h"

class IGraphicsContext;
class IGraphicsPort;
class ITBField;
class ITBProject;
class ITBRecord;
class ITBTableController;
class ITBUITableController;
class RectRegion;
class TBTableRow;
struct InterfaceFontInfo;

class ITBUITableRenderer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUITABLERENDERER;

    // Not reference counted; a renderer that needs it during the paint keeps the pointer.
    virtual void AttachController(ITBUITableController* controller) = 0;
    // Releases and forgets whatever the paint acquired.
    virtual void EndDraw() = 0;
    virtual void Reserved5() {}
    // One field value in a rectangle, for renderers that draw cells of another's rows.
    virtual void DrawFieldCell(ITBProject* /*project*/, ITBTableController* /*model*/, ITBRecord* /*record*/,
                               ITBField* /*field*/, IGraphicsPort* /*port*/, int32 /*x*/, int32 /*y*/,
                               int32 /*width*/, int32 /*height*/, bool16 /*selected*/, IGraphicsContext* /*context*/,
                               const InterfaceFontInfo& /*font*/)
    {
    }
    // Everything of one existing row inside `rowRect` (whole-number edges, the control's
    // width); `firstColumn` is the first column visible at the view's horizontal position and
    // `columnOffset` its left edge from the start of the scrolling columns (0 or negative).
    virtual void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                         int32 rowIndex, PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                         const RectRegion* updateRegion) = 0;
    // A click offered to the renderer; 0 when not handled.
    virtual int16 ClickAt(const PMPoint& /*point*/) { return 0; }

    // Raised to 1 by the controller while it redraws right after a scroll: a renderer may
    // reuse what it cached for a row at an earlier paint.
    int16 fScrollRedraw = 0;
};
