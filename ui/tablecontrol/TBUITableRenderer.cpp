/*
 * Draws one table row at a time into the rectangle it is given, and picks the way by what the row
 * holds. A row with a record goes cell by cell to TBUIRecordRowCells, an uncounted row gets only a
 * filled ground, and what remains gets a line of text. The record test comes first, so it wins
 * over the row type.
 */
#include "TBUITableRenderer.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBTableRow.h"
#include "TBUIRecordRowCells.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/StringUtils.h"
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
}

void TBUITableRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                                int32, PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                const RectRegion* updateRegion)
{
    if (!row || !rowRect || !port) return;
    if (row->GetRowRecord()) {
        TBUIRecordRowCells::Draw(this, row, model, firstColumn, columnOffset, *rowRect, port, context, updateRegion);
        return;
    }
    if (row->GetRowType() == TBTableRow::kUncountedRow) {
        // Only the ground: the view draws the components over it after the rows.
        InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        RealAGMColor ground;
        if (host) host->GetRealAGMColor(kComponentRowColourID, ground);
        const PMReal scale = view ? view->GetDisplayScale() : PMReal(1);
        // One display pixel in view units: at a display scale of 2 this is 0.5. No view, or a
        // scale not above 0, falls back to 1, which also avoids a division by zero.
        const PMReal pixel = scale > PMReal(0) ? PMReal(1) / scale : PMReal(1);
        port->setrgbcolor(ground.red, ground.green, ground.blue);
        // Leaves the top pixel to the line between the rows and runs 1 past the bottom: a row from
        // 0 to 20 at scale 2 is filled from 0.5 to 21.
        port->fillrect(rowRect->Left(), rowRect->Top() + pixel, rowRect->Width(), rowRect->Height() + 1 - pixel);
        return;
    }
    // Group and other rows: shown as missing rather than as an empty line.
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!fonts || !palette) return;
    PMString mark("TBUITableRenderer::DrawRow of this row type is not available yet",
                  PMString::kDontTranslateDuringCall);
    mark.SetTranslatable(kFalse);
    // The 8 taken off are the left inset of 4 used below and as much on the right.
    StringUtils::PMEllipsizeString(context, rowRect->Width() - 8, mark, fonts->GetFont());
    StringUtils::PMDrawString(context, PMPoint(rowRect->Left() + 4, rowRect->Bottom() - 6), mark, fonts->GetFont(),
                              palette->GetTextColorID());
}
