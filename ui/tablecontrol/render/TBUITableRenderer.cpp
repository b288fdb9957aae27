// The default renderer's frame: what a paint holds (the user-interface controller, the
// execution context of script-drawn cells), the colours refreshed from the palette, the
// device pixel, and each row handed to the drawing of its row type.

#include "TBUITableRenderer.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBLUAExecutionContext.h"
#include "ITBRecord.h"
#include "TBTableRow.h"
#include "TBUIDrawing.h"
#include "TBUIRenderSupport.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"

REGISTER_IMPLEMENTATION(TBUITableRenderer, kTBUITableRendererImpl)

namespace {

// The host's interface colour of a component row's ground.
constexpr int32 kComponentRowColourID = 48;

}  // namespace

TBUITableRenderer::TBUITableRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss)
{
    fScrollRedraw = 0;
    TBUIRenderSupport::LoadCachedIcons();
}

// A context can still be held here when a script cell was drawn and no EndDraw followed; deleting
// nil does nothing.
TBUITableRenderer::~TBUITableRenderer()
{
    delete fLuaContext;
}

// Starts a paint. The controller is kept as a plain pointer, so it has to stay alive until EndDraw
// or the next attach replaces it.
void TBUITableRenderer::AttachController(ITBUITableController* controller)
{
    fUITableController = controller;
    // A paint that ended early never reached EndDraw: its context is not this paint's.
    delete fLuaContext;
    // DrawScriptCell makes a context only when this is nil, so a pointer left standing after the
    // delete would be used by the next script cell.
    fLuaContext = nullptr;
    fLoggedFailures.clear();
}

// Drops what belongs to one paint. The colours and the device pixel stay as they are, and clearing
// the logged names lets a script that still fails be reported again in the next paint.
void TBUITableRenderer::EndDraw()
{
    delete fLuaContext;
    fLuaContext = nullptr;
    fLoggedFailures.clear();
    fUITableController = nullptr;
}

// Sets the size of one device pixel in view units: a display scale of 2 gives 0.5. A missing view
// or a scale of zero or less leaves 1, so the value is positive after every call, and
// DrawFieldCell can take zero as "not yet worked out".
void TBUITableRenderer::UpdateDevicePixel()
{
    fDevicePixel = 1;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    const PMReal scale = view ? view->GetDisplayScale() : PMReal(1);
    if (scale > PMReal(0)) fDevicePixel = PMReal(1) / scale;
}

// The row colour depends on the record, so a refill for one record does not serve another: a
// record with placed fields takes entry 5, and one without, or no record at all, entry 0. Without
// a palette every colour and text colour ID keeps its earlier value.
void TBUITableRenderer::RefillColours(ITBRecord* record)
{
    InterfacePtr<ITBUIInterfaceColors> palette = TBUIRenderSupport::QueryPalette(this);
    if (!palette) return;
    fRowColor = palette->GetColor(record && record->AnyFieldsPlaced() ? 5 : 0);
    fPlacedColor = palette->GetColor(6);
    fLineColor = palette->GetColor(3);
    fGridColor = palette->GetColor(2);
    fSearchHitColor = palette->GetColor(15);
    fDisabledColor = palette->GetColor(4);
    fLockedColumnColor = palette->GetColor(10);
    fErrorColor = palette->GetColor(7);
    fSelectionColor = palette->GetColor(1);
    fTextColorID = palette->GetTextColorID();
    fSelectedTextColorID = palette->GetHighlightedTextColorID();
}

// Picks the drawing by row type and paints nothing for a type not listed. Only record rows use the
// column arguments and the update region.
void TBUITableRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                                int32, PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                const RectRegion* updateRegion)
{
    fDevicePixel = 1;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view || !row || !rowRect || !port || !model) return;
    UpdateDevicePixel();
    switch (row->GetRowType()) {
        case TBTableRow::kPlainRow:
            DrawRecordRow(row, model, firstColumn, columnOffset, *rowRect, port, context, updateRegion);
            return;
        case TBTableRow::kTwistableRow:
            DrawGroupRow(row, model, *rowRect, port, context);
            return;
        case TBTableRow::kUncountedRow: {
            // Only the ground: the view draws the components over it after the rows.
            InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
            RealAGMColor ground;
            if (host) host->GetRealAGMColor(kComponentRowColourID, ground);
            TBUIDrawing::SetColour(port, ground);
            // Leaves one device pixel free at the top and ends one unit below the row at any
            // scale. For a row 20 high at scale 2, the fill starts at 0.5 and is 20.5 high, so it
            // ends at 21.
            port->fillrect(rowRect->Left(), rowRect->Top() + fDevicePixel, rowRect->Width(),
                           rowRect->Height() + 1 - fDevicePixel);
            return;
        }
        default:
            return;
    }
}

// Draws one value with no table row behind it. The cell's row stays nil, its column -1 and its
// state 1 (enabled), so DrawScriptCell adds no expander for it.
void TBUITableRenderer::DrawFieldCell(ITBProject* project, ITBTableController* model, ITBRecord* record,
                                      ITBField* field, IGraphicsPort* port, int32 x, int32 y, int32 width, int32 height,
                                      bool16 selected, IGraphicsContext* context, const InterfaceFontInfo& font)
{
    if (!field || !port) return;
    // Called outside a row paint: the device pixel is this view's.
    if (fDevicePixel <= PMReal(0)) UpdateDevicePixel();
    RefillColours(record);
    Cell cell;
    cell.fModel = model;
    cell.fRecord = record;
    cell.fProject = project;
    cell.fField = field;
    cell.fPort = port;
    cell.fContext = context;
    // The cell only points at the caller's font, so it must not outlive this call.
    cell.fFont = &font;
    cell.fX = x;
    cell.fY = y;
    cell.fWidth = width;
    cell.fHeight = height;
    cell.fForceSelected = selected;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    const PMString commands = definition ? definition->GetDrawCommands() : PMString();
    // A field without a definition has empty commands too, and so is drawn as text.
    if (commands.IsEmpty())
        DrawTextCell(cell);
    else
        DrawScriptCell(commands, cell);
}
