// A group row of a grouped panel across the whole table: its twisty, its status icon, a box
// whose colour tells how many of its records are placed, its text indented by its depth and
// the number of rows under it. Finding the state walks every record below the group, so a
// quick redraw (at every click) shows what the last full paint found instead.

#include "ITBTableController.h"
#include "ITBUIInterfaceFonts.h"
#include "TBGroupRow.h"
#include "TBUIDrawing.h"
#include "TBUIRenderSupport.h"
#include "TBUISettings.h"
#include "TBUITableController.h"
#include "TBUITableRenderer.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

using TBUIDrawing::Line;
using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

constexpr int32 kLongestGroupText = 100;
constexpr int32 kShortenedGroupText = 75;
constexpr int32 kIndentPerLevel = 30;
constexpr int32 kCountColourID = 15;

TBGroupRow::StateColour ToState(const RealAGMColor& colour)
{
    return {colour.red, colour.green, colour.blue};
}

RealAGMColor FromState(const TBGroupRow::StateColour& colour)
{
    return {colour.fRed, colour.fGreen, colour.fBlue};
}

PMString GroupLabel(const TBGroupRow& group)
{
    PMString label(group.GetGroupValue());
    if (label.CharCount() > kLongestGroupText) {
        // Truncate takes the number of characters to drop: of 101 characters 26 go and 75 stay,
        // which makes 78 with the dots.
        label.Truncate(label.CharCount() - kShortenedGroupText);
        label.Append("...");
    }
    TBUIRenderSupport::ReplaceCharacter(label, u'\r', TBUIRenderSupport::kPilcrow);
    TBUIRenderSupport::ReplaceCharacter(label, u'\n', TBUIRenderSupport::kNotSign);
    // The blank keeps the text apart from the row count, which is drawn right where the label's
    // measured width ends.
    label.Append(" ");
    label.SetTranslatable(kFalse);
    return label;
}

}  // namespace

// A full paint asks ChildInfo for the state and stores colour, hollowness and icon in the group
// row; a quick redraw takes them from there. The strip left of the origin is filled after the
// row's ground and text, and the icons, placed from the row's left edge, have to follow that fill
// or it would cover them.
void TBUITableRenderer::DrawGroupRow(TBTableRow* row, ITBTableController* model, const PMRect& rowRect,
                                     IGraphicsPort* port, IGraphicsContext* context)
{
    InterfacePtr<ITBUIInterfaceColors> palette = TBUIRenderSupport::QueryPalette(this);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!palette || !fonts) return;
    // The twistable rows of the tables this renderer draws are the panels' group rows.
    auto* group = static_cast<TBGroupRow*>(row);
    // Both conditions are needed: a group that was not painted in full yet has nothing stored and
    // is walked even in a quick redraw. A full paint ignores what is stored and replaces it, which
    // is how the stored state is brought up to date.
    const bool useCache = fScrollRedraw != 0 && group->fStateCached;
    const RealAGMColor lineColor = palette->GetColor(3);
    const InterfaceFontInfo& nameFont = fonts->GetHeaderFont();
    const InterfaceFontInfo& countFont = fonts->GetFont();
    const bool selected = row->IsSelected() != 0;
    const RealAGMColor ground = palette->GetColor(selected ? 13 : 12);
    const int32 origin = model->GetLeftOffset();
    const int32 lockedWidth = GetHeaderColumnsWidth(model);

    const PMString label = GroupLabel(*group);
    const int32 labelWidth = Whole(StringUtils::PMMeasureString(context, label, nameFont).X());
    const PMReal x = rowRect.Left();
    const PMReal y = rowRect.Top();
    const PMReal width = rowRect.Width();
    const PMReal height = rowRect.Height();
    // With x 0, an origin of 50 and two parents this gives 50 + 4 + 60 = 114; the box then covers
    // 119 to 129 and the text starts at 134.
    const int32 textX = Whole(x + origin + 4 + kIndentPerLevel * row->CountParents());

    SetColour(port, ground);
    port->fillrect(x + origin + 1, y + 1, width - 1, height - 1);
    // White, the host's text on the selection, only where the row is selected.
    StringUtils::PMDrawString(context, PMPoint(textX + 20, y + height - 6), label, nameFont,
                              selected ? palette->GetHighlightedTextColorID() : palette->GetTextColorID());
    PMString count("(");
    count.AppendNumber(group->CountPanelDisplayChildren());
    count.Append(")");
    count.SetTranslatable(kFalse);
    StringUtils::PMDrawString(context, PMPoint(textX + 20 + labelWidth, y + height - 6), count, countFont,
                              selected ? palette->GetHighlightedTextColorID() : kCountColourID);

    RealAGMColor box;
    bool hollow = false;
    int32 inserted = 0, updated = 0, deleted = 0;
    if (useCache) {
        box = FromState(group->fStateColor);
        hollow = group->fStateHalfOpacity;
    } else {
        auto placed = static_cast<TBGroupRow::eChildPlacedStatus>(2);
        auto error = TBGroupRow::kNoChildrenDiffer;
        // Answers through its arguments. In a quick redraw the three counts stay 0, but the method
        // returns there before it reads them.
        group->ChildInfo(placed, error, inserted, updated, deleted);
        // An error outranks the placed state: a group whose records are all placed still gets the
        // error colour if some of them differ. With the setting on, a partly placed group counts
        // as an error too.
        if (error == TBGroupRow::kSomeChildrenDiffer ||
            (TBUISettings::IsMixedPlacedGroupError() && placed == TBGroupRow::kSomeChildrenPlaced))
            box = palette->GetColor(7);
        else if (placed == TBGroupRow::kAllChildrenPlaced)
            box = palette->GetColor(6);
        else if (placed == TBGroupRow::kSomeChildrenPlaced)
            box = palette->GetColor(5);
        else
            hollow = true;
        // A hollow box has no colour of its own, so the ground is stored in its place; a quick
        // redraw sees the hollow flag and does not fill with it.
        group->fStateColor = ToState(hollow ? ground : box);
        group->fStateHalfOpacity = hollow;
    }
    // Fades the outline of an empty box. The opacity is set back to 1 after the stroke, as the
    // strip and the lines that follow would be faded as well.
    if (hollow) port->setopacity(0.5);
    const int32 boxX = textX + 5;
    const PMReal boxY = y + 5;
    if (!hollow) {
        SetColour(port, box);
        port->fillrect(boxX, boxY, 10, 10);
    }
    SetColour(port, lineColor);
    port->newpath();
    port->rectpath(boxX, boxY, 10, 10);
    port->stroke();
    port->setopacity(1);

    SetColour(port, ground);
    port->fillrect(x, y + 1, origin, height - 1);
    SetColour(port, lineColor);
    port->setlinewidth(1);
    if (lockedWidth > 0) {
        port->setopacity(0.05);
        Line(port, x + origin + lockedWidth, y, x + origin + lockedWidth, y + height);
        port->setopacity(1);
    }
    Line(port, x + origin, y, x + origin, y + height);
    port->setrgbcolor(0.4, 0.4, 0.4);
    const PMReal dash = 2;
    port->setdash(1, &dash, 3);
    Line(port, x, y + height, x + width, y + height);
    // Without the reset, lines drawn later through the same port would be dashed.
    port->setdash(0, nullptr, 0);

    const int32 left = Whole(x);
    const int32 top = Whole(y) + 3;
    const int32 expansion = group->GetExpanded();
    TBUIRenderSupport::DrawIcon(context,
                                expansion == TBTwistableTableRow::kCollapsed ? TBUIRenderSupport::kTwistyCollapsedIcon
                                : expansion == TBTwistableTableRow::kExpanded
                                    ? TBUIRenderSupport::kTwistyExpandedIcon
                                    : TBUIRenderSupport::kTwistySnapExpandedIcon,
                                left + 2, top);
    if (useCache) {
        // An icon ID of 0 stands for no status icon.
        if (group->fStateIconID != 0)
            TBUIRenderSupport::DrawIcon(context, static_cast<TBUIRenderSupport::eIcon>(group->fStateIconID), left + 20,
                                        top);
        return;
    }
    // Set on the one path that also fills in colour, hollowness and icon, so the flag vouches for
    // the three together.
    group->fStateCached = true;
    TBUIRenderSupport::eIcon status = TBUIRenderSupport::kGroupGeometryIcon;
    if (inserted == 0 && updated == 0 && deleted == 0) {
        group->fStateIconID = group->HasGeometry() ? status : 0;
    } else {
        // One icon stands for the whole group, the gravest change first: with 1 deleted and 4
        // inserted records it is the deleted icon. The geometry icon appears only when there are
        // no changes at all.
        status = deleted > 0    ? TBUIRenderSupport::kDeletedIcon
                 : inserted > 0 ? TBUIRenderSupport::kInsertedIcon
                                : TBUIRenderSupport::kUpdatedIcon;
        group->fStateIconID = status;
    }
    if (group->fStateIconID != 0) TBUIRenderSupport::DrawIcon(context, status, left + 20, top);
}
