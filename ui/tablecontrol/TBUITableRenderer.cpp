#include "TBUITableRenderer.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBTableRow.h"
#include "TBUIRecordRowCells.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUITableRenderer, kTBUITableRendererImpl)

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
    // Group, component and other rows: shown as missing rather than as an empty line.
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!fonts || !palette) return;
    PMString mark("TBUITableRenderer::DrawRow of this row type is not available yet", PMString::kDontTranslateDuringCall);
    mark.SetTranslatable(kFalse);
    StringUtils::PMEllipsizeString(context, rowRect->Width() - 8, mark, fonts->GetFont());
    StringUtils::PMDrawString(context, PMPoint(rowRect->Left() + 4, rowRect->Bottom() - 6), mark, fonts->GetFont(),
                              palette->GetTextColorID());
}
