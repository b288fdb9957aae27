/*
 * Paints one row of the data sources table, either the titles with their icons or a member's name,
 * prefixes and synchronisation mark. DrawRow gathers the session's colours and fonts, fills the
 * ground, draws the cells at fixed offsets from the row's left edge and finishes with the grid
 * lines. Small helpers draw the single icons, texts and marks, and the warning icon is shared by
 * all renderers.
 */
#include "TBUIExternalDataPanelTableRowRenderer.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIDrawing.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIExternalDataPanelTableRowRenderer, kTBUIExternalDataPanelTableRowRendererImpl)

namespace {

constexpr PluginID kMemberTablePluginID{0x8cc00};
constexpr int32 kMemberTableMissingSource = 0x535F3;
constexpr int32 kMemberTableWarningIcon = 20141;
// The columns' right edges: name, key prefix, field prefix, synchronisation.
constexpr int32 kMemberTableColumnEdges[] = {210, 350, 490, 540};
constexpr double kMemberTableIconSize = 16;

// Loaded with the first renderer and kept: every member table draws the same warning.
PNGIcon& MemberTableWarningIcon()
{
    // Built on the first call, so the constructor's load and every later draw use the same object.
    static PNGIcon icon;
    return icon;
}

int32 MemberTableTrunc(double value)
{
    return static_cast<int32>(std::trunc(value));
}

void MemberTableDrawIcon(IGraphicsContext* context, const PNGIcon& icon, double left, double top)
{
    if (!context) return;
    icon.Draw(context->GetViewPort(),
              ToSys(PMRect(left, top, left + kMemberTableIconSize, top + kMemberTableIconSize)));
}

void MemberTableDrawResourceIcon(IGraphicsContext* context, PluginID plugin, int32 id, double left, double top)
{
    // Unlike the warning icon, this one is loaded from its resource again on each call.
    PNGIcon icon;
    icon.LoadIcon(plugin, RsrcID(id));
    MemberTableDrawIcon(context, icon, left, top);
}

void MemberTableDrawText(IGraphicsContext* context, PMString text, const InterfaceFontInfo& font, int32 colour,
                         double width, double x, double baseline)
{
    // The text came in by value, so shortening it to the width leaves the caller's string whole.
    StringUtils::PMEllipsizeString(context, width, text, font, nullptr, kTrue);
    StringUtils::PMDrawString(context, PMPoint(x, baseline), text, font, colour, kFalse, kFalse);
}

// The prefix as the user typed it: the stored one less its first ".".
PMString MemberTableShownPrefix(const PMString& stored)
{
    std::u16string units = stored.Units();
    const size_t dot = units.find(u'.');
    // A stored "key." shows as "key"; a prefix without a dot, the empty one included, is shown
    // unchanged.
    if (dot != std::u16string::npos) units.erase(dot, 1);
    return TBUIUntranslated(PMString(units));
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
    // The exchange hands the port's earlier mode back in drawingMode, so the same call at the end
    // restores it.
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    port->setrgbcolor(0.349, 0.624, 0.231);
    TBUIDrawing::Disc(port, cx, cy, 6.5);
    port->fill();
    port->setlinewidth(2);
    port->setrgbcolor(1, 1, 1);
    port->newpath();
    // Here y grows downwards, so the tick goes down to its low point at cy + 2.5 and then up to
    // the right.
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
    // The flag takes LoadIcon's answer, so after a failed load the next renderer tries again.
    if (!loaded) loaded = MemberTableWarningIcon().LoadIcon(kMemberTablePluginID, RsrcID(kMemberTableWarningIcon));
}

void TBUIExternalDataPanelTableRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController*, int32, int32, int32,
                                                    PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                                    const RectRegion*)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    auto* row = dynamic_cast<TBUIExternalDataPanelTableRow*>(tableRow);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!view || !row || !rowRect || !port || !palette || !fonts) return;
    const double x = ToDouble(rowRect->Left());
    const double y = ToDouble(rowRect->Top());
    const double w = ToDouble(rowRect->Width());
    const double h = ToDouble(rowRect->Height());
    const bool header = row->IsHeaderRow() != kFalse;
    // A header is never painted as selected, even when its row carries the flag.
    const bool selected = row->IsSelected() != kFalse && !header;

    // The early return lies above this line; one placed below would skip the grestore at the end.
    port->gsave();
    const InterfaceFontInfo& font = fonts->GetFont();
    const int32 textColour = header ? (palette->IsDarkInterface() ? 0 : 12)
                                    : (selected ? palette->GetHighlightedTextColorID() : palette->GetTextColorID());
    TBUIDrawing::SetColour(port, palette->GetColor(header ? 10 : 0));
    // For y 40 and h 20 this fills 40.5 to 60, and the selection fill below covers the full 40 to
    // 60 over it.
    port->fillrect(x, y + 0.5, w, h - 0.5);
    if (selected) {
        TBUIDrawing::SetColour(port, palette->GetColor(13));
        port->fillrect(x, y, w, h);
    }

    const int32 ax = MemberTableTrunc(x + 2) + 3;
    // With x 0, y 40 and h 20, ax is 5 and by is 40 + 20 - 6 = 54, the baseline all texts in the
    // row share.
    const int32 by = MemberTableTrunc(y + MemberTableTrunc(h) - 6);
    if (header) {
        MemberTableDrawResourceIcon(context, kMemberTablePluginID, 20160, ax + 5, y + 2);
        MemberTableDrawText(context, MemberTableTitle("0x53500kTBTabularDatasourceKey"), font, textColour, 204, ax + 26,
                            by);
        MemberTableDrawResourceIcon(context, kMemberTablePluginID, 20151, ax + 215, y + 3);
        MemberTableDrawText(context, MemberTableTitle("0x53500kTBKeyPrefixTitleKey"), font, textColour, 134, ax + 236,
                            by);
        MemberTableDrawResourceIcon(context, PluginID(0x20601), 120, ax + 355, y + 3);
        MemberTableDrawText(context, MemberTableTitle("0x53500kTBFieldPrefixTitleKey"), font, textColour, 134,
                            ax + 376, by);
        MemberTableDrawResourceIcon(context, PluginID(0x10101), 1517, ax + 502, y + 3);
    } else {
        int32 nameX = ax;
        // Only this error gets the icon; a different one leaves the row looking normal. The icon
        // spans ax + 5 to ax + 21, so the name moves to ax + 26 to clear it.
        if (row->GetValidationError() == kMemberTableMissingSource) {
            MemberTableDrawIcon(context, MemberTableWarningIcon(), ax + 5, y + 2);
            nameX = ax + 26;
        }
        // The text widths are the columns' less 6: 210 - 6 = 204 for the name and 350 - 210 - 6 =
        // 134 for a prefix.
        MemberTableDrawText(context, TBUIUntranslated(row->GetName()), font, textColour, 204, nameX, by);
        MemberTableDrawText(context, MemberTableShownPrefix(row->GetKeyPrefix()), font, textColour, 134, ax + 210, by);
        MemberTableDrawText(context, MemberTableShownPrefix(row->GetFieldPrefix()), font, textColour, 134, ax + 350,
                            by);
        if (row->GetSynchronizeAutomatically()) MemberTableDrawSynchronised(port, ax + 508.5, y + 10);
    }

    port->setlinewidth(1);
    TBUIDrawing::SetColour(port, palette->GetColor(3));
    // The half-unit offsets put a line of width 1 on whole units: for y 40 and h 20 it covers 59
    // to 60.
    TBUIDrawing::Line(port, x + 0.5, y + h - 0.5, x + w + 0.5, y + h - 0.5);
    for (const int32 edge : kMemberTableColumnEdges)
        TBUIDrawing::Line(port, x + edge + 0.5, y + h - 0.5, x + edge + 0.5, y);
    port->grestore();
}
