/*
 * Paints one row of the versions table per call, along one of two paths. DrawRow paints the
 * version and common layer rows itself and passes header rows on to DrawHeaderRow. Both ask for
 * the front version data on each call, so slot order, scroll position and slot selection come from
 * there and not from the row. Both put slot column c at kNameAreaWidth + kSlotWidth * (c - first
 * visible slot), which keeps the header cells above the slot cells. Later fills cover earlier
 * ones, so the order of the drawing steps matters in both.
 */
#include "TBUIVersionsPanelTableRowRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionsPanelObserver.h"
#include "TBUIVersionsPanelTableRow.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/UIIDs.h"

#include <algorithm>
#include <string>

REGISTER_IMPLEMENTATION(TBUIVersionsPanelTableRowRenderer, kTBUIVersionsPanelTableRowRendererImpl)

namespace {

// These are indices for ITBUIInterfaceColors::GetColor, except the last, which goes to
// PMDrawString directly as a text colour.
constexpr int32 kVersionsRowBase = 0;
constexpr int32 kVersionsRowLine = 3;
constexpr int32 kVersionsRowHeader = 10;
constexpr int32 kVersionsRowSelection = 13;
constexpr int32 kVersionsRowCreateCountColour = 15;
// The plug-in's own: the host's eye and pen are no icons a picture of the panel can show.
constexpr PluginID kVersionsRowEyePlugIn = kTBUIPluginID;
constexpr RsrcID kVersionsRowEyeIcon = kTBUIVersionShownIconRsrcID;
constexpr PluginID kVersionsRowPenPlugIn = kTBUIPluginID;
constexpr RsrcID kVersionsRowPenIcon = kTBUIVersionActiveLayerIconRsrcID;
constexpr PluginID kVersionsRowConflictPlugIn{0x8c01};
constexpr RsrcID kVersionsRowConflictIcon{506};
constexpr RsrcID kVersionsRowSortUpIcon{20134};
constexpr RsrcID kVersionsRowSortDownIcon{20136};

// Pairs gsave with grestore, so every return after the scope opens leaves the port's state stack
// balanced. Nested scopes close in reverse order of declaration. Copying is deleted because a copy
// would restore a state it never saved. The port must not be null and must outlive the scope.
class VersionsRowStateScope {
public:
    explicit VersionsRowStateScope(IGraphicsPort* port) : fPort(port) { fPort->gsave(); }
    ~VersionsRowStateScope() { fPort->grestore(); }
    VersionsRowStateScope(const VersionsRowStateScope&) = delete;
    VersionsRowStateScope& operator=(const VersionsRowStateScope&) = delete;

private:
    IGraphicsPort* fPort;
};

void VersionsRowColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

// Strokes with the colour and line width current on the port, so callers set both beforehand. The
// newpath drops any path left over, which would otherwise be stroked too.
void VersionsRowLine(IGraphicsPort* port, const PMReal& x1, const PMReal& y1, const PMReal& x2, const PMReal& y2)
{
    port->newpath();
    port->moveto(x1, y1);
    port->lineto(x2, y2);
    port->stroke();
}

// The icon is loaded again for each draw and goes into a 16 x 16 box whose top left corner is (x,
// y). Without a context there is no view port to draw to, so the icon is left out.
void VersionsRowIcon(IGraphicsContext* context, PluginID plugIn, RsrcID id, const PMReal& x, const PMReal& y)
{
    if (!context) return;
    PNGIcon icon;
    icon.LoadIcon(plugIn, id, kTrue, kFalse);
    icon.Draw(context->GetViewPort(), PMRect(x, y, x + 16, y + 16), kFalse);
}

void VersionsRowFill(IGraphicsPort* port, const PMRect& box)
{
    port->fillrect(box.Left(), box.Top(), box.Width(), box.Height());
}

// Four quadratic curves, each with a corner of the surrounding square as its control point, make a
// nearly round green disc about (cx, cy), with a white plus on it. Line width and opacity are put
// back to 1 because the caller goes on drawing in the same state. The colour stays white, so the
// caller must set its own next.
void VersionsRowAddLayerButton(IGraphicsPort* port, const PMReal& cx, const PMReal& cy)
{
    const PMReal r = 6.5;
    port->setrgbcolor(0.349, 0.624, 0.231);
    port->newpath();
    port->moveto(cx - r, cy);
    port->quadto(cx - r, cy - r, cx, cy - r);
    port->quadto(cx + r, cy - r, cx + r, cy);
    port->quadto(cx + r, cy + r, cx, cy + r);
    port->quadto(cx - r, cy + r, cx - r, cy);
    port->fill();
    port->setlinewidth(2);
    port->setrgbcolor(1, 1, 1);
    VersionsRowLine(port, cx + 3.25, cy, cx - 3.25, cy);
    VersionsRowLine(port, cx, cy - 3.25, cx, cy + 3.25);
    port->setlinewidth(1);
    port->setopacity(1);
}

// The row's right edge, held to the table's visible width: the row is as wide as every slot
// column together, and the cells beyond the view would only be clipped away.
PMReal VersionsRowVisibleRight(IPMUnknown* renderer, const PMRect& row)
{
    // The frame's width is compared with an x position, which fits a table whose left edge is at
    // 0. With a row ending at 900 in a view 400 wide the result is 400; without a view the row's
    // own edge is used.
    InterfacePtr<IControlView> view(renderer, IID_ICONTROLVIEW);
    if (!view) return row.Right();
    return std::min(row.Right(), PMReal(view->GetFrame().Width()));
}

InterfaceFontInfo VersionsRowFont(ITBUIInterfaceFonts* fonts)
{
    return fonts->GetFont();
}

}  // namespace

// Walks over `level` separators and returns the text up to the next one, or to the end. For
// "A::::B::::C" and level 1 the first separator is at 1, so start becomes 5, the next separator is
// at 6 and the result is "B". Level 1 of plain "A" is empty. DrawHeaderRow compares these results
// to join neighbouring cells, and the tool tip shows them.
PMString TBUIVersionsPanelTableRowRenderer::GetHeaderItem(const PMString& slotName, int32 level)
{
    const std::string text = slotName.GetUTF8String();
    const std::string separator = "::::";
    size_t start = 0;
    for (int32 n = 0; n < level; ++n) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) return PMString();
        start = at + separator.size();
    }
    const size_t end = text.find(separator, start);
    PMString item(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str(),
                  PMString::kDontTranslateDuringCall);
    item.SetTranslatable(kFalse);
    return item;
}

// The column, offset, row index and update region arguments are ignored: a call repaints the whole
// visible row. A row of another class fails the cast in From and nothing is drawn for it.
void TBUIVersionsPanelTableRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController* model, int32, int32, int32,
                                                PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                                const RectRegion*)
{
    auto* row = TBUIVersionsPanelTableRow::From(tableRow);
    if (!rowRect || !port || !row) return;
    if (row->IsHeaderRow()) {
        DrawHeaderRow(row, model, *rowRect, port, context);
        return;
    }
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view) return;
    const PMReal p = 1;
    // Opened before the colours and fonts are checked, so the return for a missing one also
    // restores the port.
    const VersionsRowStateScope state(port);
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!colours || !fonts) return;
    const PMRect& r = *rowRect;
    const PMReal G = TBUIVersionsPanelObserver::kNameAreaWidth;
    const PMReal right = VersionsRowVisibleRight(this, r), bottom = r.Bottom();
    // Positions are cut to whole units. A row with its left edge at 0 has x0 = 2, and one with top
    // 40 and height 20 has its text baseline at 54.
    const PMReal x0 = ::ToInt32(r.Left() + 2);
    const PMReal baseline = ::ToInt32(r.Top() + ::ToInt32(r.Height()) - 6);
    const RealAGMColor background = colours->GetColor(row->IsCommonLayerRow() ? kVersionsRowHeader : kVersionsRowBase);
    VersionsRowColour(port, background);
    port->fillrect(r.Left(), r.Top() + 0.5, r.Width(), r.Height() - 0.5);
    const bool selected = row->IsSelected() != 0;
    // The band marks the selected row in the name area only. Selected slots get their own frame in
    // the slot loop.
    if (selected) {
        VersionsRowColour(port, colours->GetColor(kVersionsRowSelection));
        port->fillrect(r.Left(), r.Top(), r.Left() + G + 4, r.Height());
    }
    VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
    VersionsRowLine(port, r.Left() + G + 2, r.Top(), r.Left() + G + 2, bottom);
    if (context) {
        // Shortened in a copy, because PMEllipsizeString changes the string it is given while
        // GetName returns the row's own name. With x0 = 2 the text starts at 68 and may take G -
        // 78, which ends it 10 units before the slot columns.
        PMString name(row->GetName());
        name.SetTranslatable(kFalse);
        StringUtils::PMEllipsizeString(context, G - (x0 + 66) - 10, name, VersionsRowFont(fonts.get()), nullptr,
                                       kFalse);
        StringUtils::PMDrawString(context, PMPoint(x0 + 66, baseline), name, VersionsRowFont(fonts.get()),
                                  selected ? colours->GetHighlightedTextColorID() : colours->GetTextColorID());
    }
    // With x0 = 2 the eye covers 2 to 18, the pen 22 to 38 and the colour square 46 to 56, so each
    // mark lies inside one of the columns ruled at 20, 40 and 60.
    if (row->IsVisible()) VersionsRowIcon(context, kVersionsRowEyePlugIn, kVersionsRowEyeIcon, x0, r.Top() + 2);
    if (row->IsActiveLayerRow())
        VersionsRowIcon(context, kVersionsRowPenPlugIn, kVersionsRowPenIcon, x0 + 20, r.Top() + 2);
    if (row->HasLayer()) {
        VersionsRowColour(port, row->GetLayerColor());
        // The opacity belongs to the port's state, so it must go back to 1 or everything drawn
        // later in the row would be translucent too.
        port->setopacity(0.7);
        port->fillrect(r.Left() + 46, r.Top() + 4, 10, 10);
        port->setopacity(1);
    } else {
        // The button's centre (51, 9) is also the centre of the 10 x 10 square at (46, 4), so both
        // forms of the layer mark sit in the same place.
        VersionsRowAddLayerButton(port, r.Left() + 51, r.Top() + 9);
    }
    VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
    VersionsRowLine(port, r.Left(), bottom - 0.5, right, bottom - 0.5);
    for (const int32 box : {20, 40, 60}) VersionsRowLine(port, r.Left() + box, bottom - 0.5, r.Left() + box, r.Top());

    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    // Without version data the row keeps its name area, already painted above, and shows no slot
    // cells.
    if (!versions) return;
    const K2Vector<PMString>& slots = versions->GetSlotNames();
    // Keeps cells that are partly scrolled out from painting over the name area. The scope lasts
    // to the end of the method, so the clip also applies to the fill for error-only rows after the
    // loop.
    const VersionsRowStateScope clip(port);
    port->newpath();
    port->rectpath(G, r.Top(), right - G, r.Height());
    port->clip();
    // Starts left of the slot area by the width of the scrolled-out columns: with first visible
    // slot 3, column 0 lies three slot widths left of G and column 3 lands on G. The area starts
    // at G itself, not at r.Left() + G, so the row is expected to begin at 0.
    PMReal x = G - TBUIVersionsPanelObserver::kSlotWidth * versions->GetFirstVisibleSlot();
    for (size_t c = 0; x < right && c < slots.size(); ++c, x += TBUIVersionsPanelObserver::kSlotWidth) {
        const PMRect cell(x + p, r.Top(), x + 19 + p, bottom - p);
        // Skips columns hidden on the left before any query is made for them. x is advanced in the
        // loop header, so the skip keeps x and c in step.
        if (cell.Right() < G) continue;
        const PMString& slot = slots[c];
        const bool slotSelected = versions->IsSlotSelected(slot) != 0;
        const bool populated = versions->IsSlotPopulated(VersionSlot(row->GetName(), slot)) != 0;
        VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
        VersionsRowLine(port, x, bottom - 0.5, x, r.Top());
        VersionsRowLine(port, x + 19 + p, bottom - 0.5, x + 19 + p, r.Top());
        VersionsRowLine(port, x, bottom - 0.5, x + 19.5, bottom - 0.5);
        // An unpopulated slot is black. A populated one keeps the row background unless a fill
        // below covers it.
        if (!populated) {
            port->setrgbcolor(0, 0, 0);
            VersionsRowFill(port, cell);
        }
        int32 members = 0, creates = 0;
        K2Vector<int32> placed;
        bool16 hasCreate = kFalse, allCreate = kFalse, hasOverride = kFalse;
        // Besides the status, the call fills the five variables passed after the slot. They are
        // declared inside the loop so that no value carries over from the previous column.
        const int32 status = versions->GetSlotError2(row->GetName(), slot, members, placed, hasCreate, allCreate,
                                                     creates, hasOverride);
        if (members > 1) {
            // The cell is cut into equal strips, one per member. The cap of 20 keeps a strip at
            // least 1 unit high: 4 members give strips of 5, while 25 members give 20 strips of 1
            // and the rest are not shown.
            members = std::min(members, 20);
            const PMReal band = PMReal(20) / members;
            VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
            // `placed` holds zero-based member indices. With 4 members and placed {0, 2}, the
            // strips from 0 to 5 and from 10 to 15 turn green.
            if (status == 2)
                for (int32 i = 0; i < members; ++i) {
                    if (std::find(placed.begin(), placed.end(), i) == placed.end()) continue;
                    const PMReal top = cell.Top() + i * band;
                    port->setrgbcolor(0, 0.5, 0);
                    VersionsRowFill(port, PMRect(cell.Left() + 0.5, top, cell.Right() + 0.5,
                                                 std::min(top + band, bottom)));
                }
            for (int32 j = 1; j < members; ++j) VersionsRowLine(port, x, r.Top() + j * band, x + 20, r.Top() + j * band);
        }
        // Runs after the strips, so the full fills of 1, 3, 4 and 5 cover them. Status 2 has no
        // case here, which is why its green strips stay visible. Status 5 has the same red as 3
        // and is told apart by its icon.
        switch (status) {
            case 5:
                port->setrgbcolor(0.5, 0, 0);
                VersionsRowFill(port, cell);
                VersionsRowIcon(context, kVersionsRowConflictPlugIn, kVersionsRowConflictIcon, cell.Left(),
                                cell.Top());
                break;
            case 1:
                port->setrgbcolor(0, 0.5, 0);
                VersionsRowFill(port, cell);
                break;
            case 3:
                port->setrgbcolor(0.5, 0, 0);
                VersionsRowFill(port, cell);
                break;
            case 4:
                port->setrgbcolor(0.5, 0.25, 0);
                VersionsRowFill(port, cell);
                break;
            default:
                break;
        }
        if (hasCreate && context) {
            PMString count;
            count.AppendNumber(creates);
            count.SetTranslatable(kFalse);
            const PMPoint size = StringUtils::PMMeasureString(context, count, VersionsRowFont(fonts.get()));
            // Centred on x + 10: a number 8 units wide starts at x + 6. It comes after the fills,
            // which would otherwise hide it.
            StringUtils::PMDrawString(context, PMPoint(x + 10 - size.X() / 2, baseline), count,
                                      VersionsRowFont(fonts.get()), kVersionsRowCreateCountColour);
        }
        // Needs both the row and the slot selected, so the frame marks the crossing points of the
        // two selections. The path is inset by half the line width of 5, so the stroke's outer
        // edge meets the cell's edge. The width must go back to 1 or the next column's rules would
        // be 5 thick.
        if (selected && slotSelected) {
            VersionsRowColour(port, colours->GetColor(kVersionsRowSelection));
            port->setlinewidth(5);
            port->newpath();
            port->rectpath(cell.Left() + 2.5, cell.Top() + 2.5, cell.Width() - 5, cell.Height() - 5);
            port->stroke();
            port->setlinewidth(1);
        }
        // A small plus in the top right corner, drawn last so that neither a fill nor the
        // selection frame covers it.
        if (hasOverride) {
            port->setlinewidth(2);
            port->setrgbcolor(0.2, 0.2, 0.2);
            const PMReal cx = cell.Right() - 4, cy = cell.Top() + 4;
            VersionsRowLine(port, cx + 3, cy, cx - 3, cy);
            VersionsRowLine(port, cx, cy - 3, cx, cy + 3);
            port->setlinewidth(1);
            port->setopacity(1);
        }
    }
    if (row->IsErrorOnly()) {
        // A veil of the row's own background at 0.6 fades what lies under it. The slot clip is
        // still in force, so it reaches the slot cells and leaves the name area as it is.
        port->setopacity(0.6);
        VersionsRowColour(port, background);
        port->fillrect(r.Left(), r.Top() + 0.5, r.Width(), r.Height() - 0.5);
    }
}

// Paints in three steps: the background, the clipped label cells, then the name area over whatever
// reached into it.
void TBUIVersionsPanelTableRowRenderer::DrawHeaderRow(TBUIVersionsPanelTableRow* row, ITBTableController* model,
                                                      const PMRect& r, IGraphicsPort* port, IGraphicsContext* context)
{
    const VersionsRowStateScope state(port);
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!colours || !fonts || !row) return;
    const PMReal G = TBUIVersionsPanelObserver::kNameAreaWidth;
    const PMReal right = VersionsRowVisibleRight(this, r), bottom = r.Bottom();
    const PMReal baseline = ::ToInt32(r.Top() + ::ToInt32(r.Height()) - 6);
    VersionsRowColour(port, colours->GetColor(kVersionsRowHeader));
    port->fillrect(r.Left(), r.Top(), r.Width(), r.Height());
    // Slot highlights in the header depend on this: with no row selected, or without a model, a
    // selected slot is not marked here.
    const bool any = model && model->CountSelectedRows() > 0;
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!versions) return;
    K2Vector<PMString> headers;
    versions->GetHeaderFieldNames(headers);
    const int32 level = row->GetHeaderLevel();
    // With three header fields the levels are 0 to 2 and only 2 is the last. The cast comes before
    // the subtraction, so an empty list gives -1, which no header level equals.
    const bool last = level == static_cast<int32>(headers.size()) - 1;
    if (last) {
        VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
        VersionsRowLine(port, r.Left(), bottom - 0.5, right, bottom - 0.5);
    }
    const K2Vector<PMString>& slots = versions->GetSlotNames();
    VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
    VersionsRowLine(port, G, bottom, G, r.Top());
    PMReal x = G - TBUIVersionsPanelObserver::kSlotWidth * versions->GetFirstVisibleSlot();
    {
        // The inner block ends the clip before the name area is filled, since that area lies
        // outside it.
        const VersionsRowStateScope clip(port);
        port->newpath();
        port->rectpath(G + 1, r.Top(), right - G - 1, r.Height());
        port->clip();
        const InterfaceFontInfo font = VersionsRowFont(fonts.get());
        // Header rows stop at the visible edge: what lies beyond is clipped away anyway.
        for (size_t c = 0; c < slots.size() && x < right;) {
            const PMString label = GetHeaderItem(slots[c], level);
            // Counts the neighbours with the same part at this level; higher levels are not
            // compared. "A::::x", "A::::y", "B::::y" give spans 2 and 1 at level 0, and 1 and 2 at
            // level 1. An absent part counts as an empty label and joins in the same way.
            size_t span = 1;
            while (c + span < slots.size() && GetHeaderItem(slots[c + span], level) == label) ++span;
            const PMReal w = TBUIVersionsPanelObserver::kSlotWidth * static_cast<int32>(span);
            if (last && any && versions->IsSlotSelected(slots[c])) {
                VersionsRowColour(port, colours->GetColor(kVersionsRowSelection));
                port->fillrect(x, r.Top(), w, r.Height());
            }
            if (context) {
                PMString text(label);
                PMPoint size = StringUtils::PMMeasureString(context, text, font);
                if (size.X() > w) {
                    StringUtils::PMEllipsizeString(context, w, text, font, nullptr, kFalse);
                    // Measured again because the shortened text has another width, and centring
                    // needs that one. In a cell 40 wide, a text 30 wide starts at x + 5.
                    size = StringUtils::PMMeasureString(context, text, font);
                }
                StringUtils::PMDrawString(context, PMPoint(x + ::ToInt32(w / 2) - size.X() / 2, baseline), text, font,
                                          row->IsSelected() ? colours->GetHighlightedTextColorID()
                                                            : colours->GetTextColorID());
            }
            VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
            VersionsRowLine(port, x, bottom, x, r.Top());
            VersionsRowLine(port, x + w, bottom, x + w, r.Top());
            VersionsRowLine(port, x, bottom - 0.5, x + w, bottom - 0.5);
            // x and c must move by the same span, or the cells would drift away from the columns
            // below.
            x += w;
            c += span;
        }
    }
    VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
    VersionsRowLine(port, x, bottom, x, r.Top());
    VersionsRowColour(port, colours->GetColor(kVersionsRowHeader));
    // Filled after the cells because the closing line above is drawn without the clip and can fall
    // left of G when the table is scrolled. The fill also covers the left part of the bottom line,
    // so the last level draws that line again.
    port->fillrect(r.Left(), r.Top(), G + 2, r.Height());
    if (!last) return;
    VersionsRowColour(port, colours->GetColor(kVersionsRowLine));
    VersionsRowLine(port, r.Left(), bottom - 0.5, right, bottom - 0.5);
    // 0 shows no marker, 1 the up icon and any other value the down icon. The icon takes G - 20 to
    // G - 4, inside the name area just filled, so it has to come after that fill.
    const int32 direction = versions->GetSortDirection();
    if (direction != 0)
        VersionsRowIcon(context, kTBUIPluginID, direction == 1 ? kVersionsRowSortUpIcon : kVersionsRowSortDownIcon,
                        G - 20, r.Top() + 2);
}
