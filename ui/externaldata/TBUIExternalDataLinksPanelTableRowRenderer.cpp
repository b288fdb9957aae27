/*
 * Turns a condition row's node type, operator and operands into one line of text and paints it.
 * DrawRow calls BuildRowText first, then derives the positions from the row rectangle and the
 * row's depth, and paints ground, icon and text in that order. The text and children flag are
 * stored in the row, so drawing changes the row it is given.
 */
#include "TBUIExternalDataLinksPanelTableRowRenderer.h"

#include "TBUIExternalDataLinksPanelTableRow.h"
#include "TBUIExternalDataRowPainting.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataLinksPanelTableRowRenderer, kTBUIExternalDataLinksPanelTableRowRendererImpl)

namespace {

constexpr PluginID kLinksTablePluginID{0x8cc00};
constexpr int32 kLinksTableIndent = 25;
constexpr int32 kLinksTableChildrenIcon = 20136;

PMString LinksTableTranslated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

}  // namespace

void TBUIExternalDataLinksPanelTableRowRenderer::BuildRowText(TBUIExternalDataLinksPanelTableRow* row)
{
    if (!row) return;
    row->fHasChildren = row->fChildCount > 0 ? kTrue : kFalse;
    PMString text;
    switch (row->fNodeType) {
    case 1: text = LinksTableTranslated("0x53500kTBWhereTextKey"); break;
    case 2: text = LinksTableTranslated("0x53500kTBAndTextKey"); break;
    case 3: text = LinksTableTranslated("0x53500kTBOrTextKey"); break;
    case 6: {
        // An unlisted operator code comes back as the equal key, so such a row reads as an equal
        // comparison with its right side shown.
        const PMString key = TBUIExternalDataLinksPanelTableRow::GetOperatorKey(row->fOperator);
        // The empty tests have no right side to show, whatever the row still holds.
        const bool emptyTest = key == PMString("0x53500KTBIsEmptyStringKey") ||
                               key == PMString("0x53500KTBIsNotEmptyStringKey");
        text = row->fLeftField;
        text.Append(" ");
        PMString name(key);
        name.Translate();
        text.Append(name);
        if (!emptyTest) {
            text.Append(" ");
            if (row->fRightKind == 2) text.Append("'");
            text.Append(row->fRightSide);
            if (row->fRightKind == 2) text.Append("'");
        }
        break;
    }
    // Other node types leave the text empty; the row itself is still painted.
    default: break;
    }
    row->fRowText = text;
}

void TBUIExternalDataLinksPanelTableRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController*, int32, int32,
                                                         int32, PMRect* rowRect, IGraphicsPort* port,
                                                         IGraphicsContext* context, const RectRegion*)
{
    auto* row = dynamic_cast<TBUIExternalDataLinksPanelTableRow*>(tableRow);
    if (!row) return;
    // Rebuilding on each draw picks up edited fields, and it must come before fHasChildren is read
    // for the icon below.
    BuildRowText(row);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    const TBUIExternalDataRowPainting paint(rowRect, port, context);
    if (!view || !paint.IsReady()) return;
    const double y = paint.Y();
    const double h = paint.H();
    const int32 anchor = TBUIExternalDataRowPainting::Trunc(paint.X() + 2) + 3;
    const int32 baseline = TBUIExternalDataRowPainting::Trunc(y + TBUIExternalDataRowPainting::Trunc(h) - 6);
    const int32 width = TBUIExternalDataRowPainting::Trunc(paint.W()) - anchor - 10;
    // With X() at 0 the anchor is 2 + 3 = 5; a row at level 2 is indented by 50, which puts its
    // icon at 55 and its text at 5 + 22 + 50 = 77.
    const int32 indent = kLinksTableIndent * row->fLevel;

    // The checks that return early are all above, so each gsave meets its grestore.
    port->gsave();
    const bool selected = row->IsSelected() != kFalse;
    paint.FillGround(0, selected);
    if (row->fHasChildren)
        paint.DrawIcon(kLinksTablePluginID, kLinksTableChildrenIcon, anchor + indent,
                       TBUIExternalDataRowPainting::Trunc(y + 2));
    paint.DrawText(TBUIUntranslated(row->fRowText),
                   selected ? paint.Palette()->GetHighlightedTextColorID() : paint.Palette()->GetTextColorID(), width,
                   anchor + 22 + indent, baseline);
    port->grestore();
}
