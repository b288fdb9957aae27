#include "TBUIVersionsHilighterSprite.h"

#include "ITBTableController.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "TBUIVersionsPanelObserver.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIVersionsSprites, kTBUIVersionsSpritesImpl)

ITBTableSprite* TBUIVersionsSprites::NewVersionsHilighterSprite(ITBTableController* table, const PMRect& area)
{
    return new TBUIVersionsHilighterSprite(table, area);
}

RectRegion* TBUIVersionsHilighterSprite::QueryUpdateRegion() const
{
    return new RectRegion(fArea);
}

void TBUIVersionsHilighterSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!port || !versions || !fTable) return;
    InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    const int32 height = fTable->GetCellHeight();
    if (height <= 0) return;
    const int32 bottom = fTable->GetTableHeight();
    port->gsave();
    for (int32 y = fTable->GetHeaderHeight(), i = fTable->GetViewTopRow(); y < bottom; ++i, y += height) {
        TBTableRow* row = fTable->GetRow(i);
        if (!row) break;
        if (row->GetRowType() != TBTableRow::kPlainRow || !row->GetRowRecord()) continue;
        PMString name;
        if (!versions->GetVersionForRecord(row->GetRowRecord(), name)) continue;
        const ITBVersionData::Version* version = versions->Get(name);
        if (!version || !version->fLayerExists) continue;
        port->setrgbcolor(version->fColour.red, version->fColour.green, version->fColour.blue);
        for (const int32 x : {37, 38, 39}) {
            port->newpath();
            port->moveto(x, y + height - 1);
            port->lineto(x, y + 0.5);
            port->stroke();
        }
        if (!version->fVisible && host) {
            RealAGMColor veil;
            host->GetRealAGMColor(3, veil);
            port->setrgbcolor(veil.red, veil.green, veil.blue);
            port->setopacity(0.5);
            port->fillrect(0, y, fTable->GetTableWidth(), height);
            port->setopacity(1);
        }
    }
    port->grestore();
}
