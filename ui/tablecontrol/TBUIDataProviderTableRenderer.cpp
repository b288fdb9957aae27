/*
 * Hands each data provider row on to the shared record cell drawing, naming this renderer as the
 * first place to look for interface colours; without a row rectangle nothing is drawn.
 */
#include "TBUIDataProviderTableRenderer.h"

#include "TBUIRecordRowCells.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUIDataProviderTableRenderer, kTBUIDataProviderTableRendererImpl)

void TBUIDataProviderTableRenderer::DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn,
                                            int32 columnOffset, int32, PMRect* rowRect, IGraphicsPort* port,
                                            IGraphicsContext* context, const RectRegion* updateRegion)
{
    if (!rowRect) return;
    TBUIRecordRowCells::Draw(this, row, model, firstColumn, columnOffset, *rowRect, port, context, updateRegion);
}
