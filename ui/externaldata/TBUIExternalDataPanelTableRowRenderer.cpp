#include "TBUIExternalDataPanelTableRowRenderer.h"

#include "TBUIDrawing.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIExternalDataRowPainting.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataPanelTableRowRenderer, kTBUIExternalDataPanelTableRowRendererImpl)

namespace {

constexpr PluginID kMemberTablePluginID{0x8cc00};
constexpr int32 kMemberTableMissingSource = 0x535F3;
constexpr int32 kMemberTableWarningIcon = 20141;
// The columns' right edges: name, key prefix, field prefix, synchronisation.
constexpr int32 kMemberTableColumnEdges[] = {210, 350, 490, 540};

// Loaded with the first renderer and kept: every member table draws the same warning.
PNGIcon& MemberTableWarningIcon()
{
    static PNGIcon icon;
    return icon;
}

// The prefix as the user typed it: the stored one less its first ".".
PMString MemberTableShownPrefix(const PMString& stored)
{
    PMString shown = stored;
    const int32 dot = shown.IndexOfString(PMString("."));
    if (dot >= 0) shown.Remove(dot, 1);
    return TBUIUntranslated(shown);
}

PMString MemberTableTitle(const char* key)
{
    PMString title(key);
    title.Translate();
    return title;
}

// The green disc with a white tick of a member synchronised automatically, centred at (cx, cy),
// drawn smoothly whatever mode the port was in.
void MemberTableDrawSynchronised(IGraphicsPort* port, double cx, double cy)
{
    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    int32 drawingMode = 2;
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    port->setrgbcolor(0.349, 0.624, 0.231);
    TBUIDrawing::Disc(port, cx, cy, 6.5);
    port->fill();
    port->setlinewidth(2);
    port->setrgbcolor(1, 1, 1);
    port->newpath();
    port->moveto(cx - 2.5, cy);
    port->lineto(cx, cy + 2.5);
    port->lineto(cx + 2.5, cy - 2.5);
    port->stroke();
    port->setopacity(1);
    if (mode) mode->ExchangeDrawingMode(drawingMode);
}

}  // namespace

TBUIExternalDataPanelTableRowRenderer::TBUIExternalDataPanelTableRowRenderer(IPMUnknown* boss)
    : CPMUnknown<ITBUITableRenderer>(boss)
{
    static bool loaded = false;
    if (!loaded) loaded = MemberTableWarningIcon().LoadIcon(kMemberTablePluginID, RsrcID(kMemberTableWarningIcon));
}

void TBUIExternalDataPanelTableRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController*, int32, int32, int32,
                                                    PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                                    const RectRegion*)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(tableRow);
    const TBUIExternalDataRowPainting paint(rowRect, port, context);
    if (!view || !row || !paint.IsReady()) return;
    const double x = paint.X();
    const double y = paint.Y();
    const bool header = row->IsHeaderRow() != kFalse;
    ITBUIInterfaceColors* palette = paint.Palette();

    port->gsave();
    const int32 textColour = header ? (palette->IsDarkInterface() ? 0 : 12)
                                    : (row->IsSelected() ? palette->GetHighlightedTextColorID()
                                                         : palette->GetTextColorID());
    // A selected header row stays unhighlighted.
    paint.FillGround(header ? 10 : 0, row->IsSelected() && !header);

    const int32 ax = TBUIExternalDataRowPainting::Trunc(x + 2) + 3;
    const int32 by = TBUIExternalDataRowPainting::Trunc(y + TBUIExternalDataRowPainting::Trunc(paint.H()) - 6);
    if (header) {
        paint.DrawIcon(kMemberTablePluginID, 20160, ax + 5, y + 2);
        paint.DrawText(MemberTableTitle("0x53500kTBTabularDatasourceKey"), textColour, 204, ax + 26, by);
        paint.DrawIcon(kMemberTablePluginID, 20151, ax + 215, y + 3);
        paint.DrawText(MemberTableTitle("0x53500kTBKeyPrefixTitleKey"), textColour, 134, ax + 236, by);
        paint.DrawIcon(PluginID(0x20601), 120, ax + 355, y + 3);
        paint.DrawText(MemberTableTitle("0x53500kTBFieldPrefixTitleKey"), textColour, 134, ax + 376, by);
        paint.DrawIcon(PluginID(0x10101), 1517, ax + 502, y + 3);
    } else {
        int32 nameX = ax;
        if (row->GetValidationError() == kMemberTableMissingSource) {
            paint.DrawIcon(MemberTableWarningIcon(), ax + 5, y + 2);
            nameX = ax + 26;
        }
        paint.DrawText(TBUIUntranslated(row->GetName()), textColour, 204, nameX, by);
        paint.DrawText(MemberTableShownPrefix(row->GetKeyPrefix()), textColour, 134, ax + 210, by);
        paint.DrawText(MemberTableShownPrefix(row->GetFieldPrefix()), textColour, 134, ax + 350, by);
        if (row->GetSynchronizeAutomatically()) MemberTableDrawSynchronised(port, ax + 508.5, y + 10);
    }

    const double bottom = y + paint.H() - 0.5;
    port->setlinewidth(1);
    TBUIDrawing::SetColour(port, palette->GetColor(3));
    TBUIDrawing::Line(port, x + 0.5, bottom, x + paint.W() + 0.5, bottom);
    for (const int32 edge : kMemberTableColumnEdges) TBUIDrawing::Line(port, x + edge + 0.5, bottom, x + edge + 0.5, y);
    port->grestore();
}
