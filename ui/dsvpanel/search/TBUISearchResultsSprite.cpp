/*
 * Paints two overlays on a table view: marks for search hits with their count, and a count of the
 * records shown. Draw checks the view and its parent, refreshes the frame from the view and then
 * calls the virtual DrawBody, where the two sprites differ. Each DrawBody looks up its data
 * afresh, so a change in the results shows at the next paint. The search version lays the visible
 * columns out in table coordinates, then maps them to the header on screen and to a narrow strip
 * at the bottom. Both versions finish with the same count box.
 */
#include "TBUISearchResultsSprite.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBID.h"
#include "TBUIID.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "session/ISession.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

#include <string>
#include <vector>

namespace {

// Start and end are measured from the first visible column, before the scroll position and left
// offset are applied. The flags add up, so 3 means both content and name matched.
struct SearchSpriteColumnMark {
    int32 fStart;
    int32 fEnd;
    int32 fFlags;  // 1 the content matched, 2 the name matched
};

// Compares pointers, so only the very same definition object counts as listed, not another one
// with an equal name.
bool SearchSpriteListed(const TBRefCountedList<ITBFieldDefinition>& list, const ITBFieldDefinition* definition)
{
    for (int32 i = 0; i < list.Length(); ++i)
        if (list.GetAt(static_cast<uint32>(i)) == definition) return true;
    return false;
}

void SearchSpriteColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

// The count box in the base colour with its text, as both sprites draw it. The text on the
// selection's colour is white, which cannot be read on the pale base of a light interface:
// there the count is in the list's text colour.
void SearchSpriteDrawBox(IGraphicsPort* port, IGraphicsContext* context, const PMRect& box, const PMString& text,
                         ITBUIInterfaceColors* colours, const InterfaceFontInfo& font)
{
    constexpr int32 kSelectedTextColour = 17;
    constexpr int32 kListTextColour = 55;
    // Set here because the filter sprite gets here without having set any opacity.
    port->setopacity(1.0);
    SearchSpriteColour(port, colours->GetColor(15));
    port->fillrect(box.Left(), box.Top(), box.Width(), box.Height());
    // The offsets fit the boxes the callers build: 15 high and 10 wider than the text, which
    // leaves 5 free on either side.
    StringUtils::PMDrawString(context, PMPoint(box.Left() + 5, box.Top() + 12), text, font,
                              colours->IsDarkInterface() ? kSelectedTextColour : kListTextColour);
}

}  // namespace

TBUISearchResultsSprite::TBUISearchResultsSprite(IControlView* tableView, const PMRect& frame,
                                                 ITBTableController* table, int32 count)
    : fTableController(table), fTableView(tableView), fFrame(frame), fCount(count)
{
}

// Covers the whole view, since the search marks lie both in the header and along the bottom edge.
RectRegion* TBUISearchResultsSprite::QueryUpdateRegion() const
{
    return fTableView ? new RectRegion(fTableView->GetBBox()) : new RectRegion();
}

void TBUISearchResultsSprite::Draw(IGraphicsPort* port, IGraphicsContext* context)
{
    if (!port || !context || !fTableView || !fTableController) return;
    InterfacePtr<IWidgetParent> parent(fTableView, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> holder(parent ? static_cast<IControlView*>(parent->QueryParentFor(IID_ICONTROLVIEW))
                                             : nullptr);
    // The parent view serves only as a condition: a table view without one is not painted.
    if (!holder) return;
    // The port draws in window coordinates.
    fFrame = fTableView->GetBBox();
    DrawBody(port, context);
}

void TBUISearchResultsSprite::DrawBody(IGraphicsPort* port, IGraphicsContext* context)
{
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<ITBDSVSearchResults> results(fTableController, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBDSVFieldViewList> views(fTableController, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVUtils> utils(fTableController, IID_ITBDSVUTILS);
    InterfacePtr<IWidgetParent> parent(fTableView, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> panel(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    IControlView* box = panel ? panel->FindWidget(WidgetID(0xe54b2)) : nullptr;
    // Leaves before anything is drawn or saved on the port, so a missing interface costs only this
    // overlay.
    if (!colours || !fonts || !results || !views || !utils || !box) return;
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return;

    // Sets where the strip starts. With a widget 100 wide, q is 60 and stripBase 220, so in a
    // frame 800 wide the strip runs from 240 to 780, which is 540 wide.
    const int32 q = static_cast<int32>(ToDouble(box->GetFrame().Width())) - 40;
    const RealAGMColor base = colours->GetColor(15);
    const RealAGMColor mark = base;
    int32 fixedWidth = 0;
    // Width of the header columns, which bounds the title outlines on the left further down.
    for (int32 i = 0; i < views->GetHeaderCount(); ++i) fixedWidth += fTableController->GetColumnWidth(i);

    fCount = results->GetHitCount();
    PMString text;
    if (fCount > 1) {
        text = PMString("0x53500kTBQuickSearchNMatchesTextKey");
        text.Translate();
        StringUtils::ReplaceStringParameters(&text, PMString(std::to_string(fCount), PMString::kDontTranslateDuringCall));
    } else {
        text = PMString(fCount == 1 ? "0x53500kTBRecordPanelOneMatchKey" : "0x53500kTBRecordPanelNoMatchesKey");
        text.Translate();
    }
    // The text is final here; marking it untranslatable keeps it from being looked up again as a
    // key.
    text.SetTranslatable(kFalse);
    const PMReal textWidth = fonts->MeasureString(context, text, fonts->GetFont());
    PMRect countBox(fFrame.Right() - textWidth - 10, fFrame.Bottom() - 15, fFrame.Right(), fFrame.Bottom());

    std::vector<SearchSpriteColumnMark> marks;
    int32 x = 0;
    // Lays the columns end to end. Widths 100, 50 and 80 with a hit in the second give one mark
    // from 100 to 150 and a total of 230; columns without a hit still move x on.
    for (int32 i = 0; i < views->CountVisible(); ++i) {
        ITBDSVFieldView* view = views->GetNthVisible(i);
        ITBFieldDefinition* definition = view ? definitions->GetByName(view->GetName()) : nullptr;
        if (!definition) continue;
        const int32 flags = (SearchSpriteListed(results->GetHitFieldDefinitions(), definition) ? 1 : 0) +
                            (SearchSpriteListed(results->GetHitHeaderDefinitions(), definition) ? 2 : 0);
        if (flags != 0) marks.push_back({x, x + view->GetWidth(), flags});
        x += view->GetWidth();
    }
    const int32 total = x;
    // The strip's scale divides by total, so this must come before stripX is used. The count box
    // is not drawn in this case either.
    if (total == 0) return;

    const double x0 = fTableController->GetLeftOffset();
    const double lvp = fTableController->GetViewLeftPosition();
    const double hh = fTableController->GetHeaderHeight();
    const double tw2 = fTableController->GetTableWidth();
    const bool overflow = fTableController->GetColumnWidthTotal() > tw2 - x0;
    const double left = ToDouble(fFrame.Left()), top = ToDouble(fFrame.Top()), bottom = ToDouble(fFrame.Bottom());
    const double margin = 20, stripBase = q + 160;
    const double stripWidth = ToDouble(fFrame.Width()) - (stripBase + 2 * margin);
    // Maps a column coordinate to the strip. With total 2160 and a strip 540 wide, coordinate 400
    // lands 100 to the right of the strip's start.
    auto stripX = [&](double c) { return left + stripBase + margin + stripWidth * c / total; };
    // The visible part of the title row in unscrolled coordinates, which is why lvp is added. The
    // cells are tested against it before they are shifted.
    const PMRect band(left + lvp + x0, top + hh - 20, left + lvp + tw2, top + hh);

    bool underBox = false;
    port->gsave();
    for (const SearchSpriteColumnMark& m : marks) {
        if (m.fFlags & 2) {
            PMRect cell(left + m.fStart + x0 + 1, top + hh - 19.5, left + m.fEnd + x0, top + hh);
            if (cell.Left() < band.Right() && band.Left() < cell.Right() && cell.Top() < band.Bottom() &&
                band.Top() < cell.Bottom()) {
                // Now to screen coordinates. With left and x0 at 0 and lvp 100, a column from 150
                // to 250 has a cell from 151 to 250, which becomes 51 to 149.
                cell.Left() -= lvp;
                cell.Right() -= lvp + 1;
                cell.Bottom() -= 1;
                // Keeps the outline off the header columns: with fixedWidth 80, a cell from 51 to
                // 149 is cut to 81 to 149. A cell wholly behind them ends up with left past right
                // and is skipped by the next test.
                if (cell.Left() <= PMReal(left + x0 + fixedWidth)) cell.Left() = left + x0 + fixedWidth + 1;
                if (cell.Left() < cell.Right()) {
                    port->setopacity(1.0);
                    port->setlinewidth(1.0);
                    SearchSpriteColour(port, mark);
                    port->newpath();
                    port->rectpath(cell.Left(), cell.Top(), cell.Width(), cell.Height());
                    port->stroke();
                }
            }
        }
        // When all columns fit, the strip marks are not needed, and underBox stays false.
        if (!overflow) continue;
        const double xs = stripX(m.fStart), xe = stripX(m.fEnd);
        auto outline = [&] {
            port->newpath();
            port->moveto(xs, bottom - 1);
            port->lineto(xs, bottom - 6);
            port->lineto(xe - 1, bottom - 6);
            port->lineto(xe - 1, bottom - 1);
            port->closepath();
            port->stroke();
        };
        port->setopacity(1.0);
        port->setlinewidth(1.0);
        // A content match is a filled block; a name match alone gives just the outline.
        if (m.fFlags & 1) {
            SearchSpriteColour(port, base);
            port->fillrect(xs, bottom - 6, xe - 1 - xs, 5);
            SearchSpriteColour(port, mark);
            outline();
        }
        if (m.fFlags & 2) {
            SearchSpriteColour(port, mark);
            port->newpath();
            port->moveto(xs, bottom - 1);
            port->lineto(xe - 1, bottom - 1);
            port->stroke();
            outline();
        }
        // A mark that reaches past the box's left edge would be hidden, as the box is painted
        // last.
        if (PMReal(xs) > countBox.Left() || PMReal(xe) > countBox.Left()) underBox = true;
    }
    // Lifts the box by the strip's height. With the bottom at 300 it moves from 285-300 to
    // 279-294, just above the marks.
    if (underBox) {
        countBox.Top() -= 6;
        countBox.Bottom() -= 6;
    }
    // Darkens the strip on both sides of the visible range. In the 540 wide strip with total 2160,
    // left 0, lvp 400 and tw2 800, the shade covers 0 to 340 and starts again at 530.
    if (!marks.empty()) {
        port->setrgbcolor(0, 0, 0);
        port->setopacity(0.3);
        const double x1 = stripX(lvp) - left;
        port->fillrect(left, bottom - 6, x1, 6);
        port->setopacity(1.0);
        port->setopacity(0.3);
        port->fillrect(stripX(lvp + tw2 - 40), bottom - 6, tw2, 6);
        port->setopacity(1.0);
    }
    // Pairs with the gsave above; no return may be added between them, or the port's state would
    // stay saved.
    port->grestore();
    SearchSpriteDrawBox(port, context, countBox, text, colours.get(), fonts->GetFont());
}

TBUIFilterResultsSprite::TBUIFilterResultsSprite(IControlView* tableView, const PMRect& frame,
                                                 ITBTableController* table)
    : TBUISearchResultsSprite(tableView, frame, table, 0)
{
    // The base constructor has set its own kind; kKind here names this class's constant, which
    // hides the base's.
    fKind = kKind;
}

// Replaces the search drawing entirely and shares only the checks in Draw and the count box. The
// text reads like 12/340, shown records before the length of the whole list.
void TBUIFilterResultsSprite::DrawBody(IGraphicsPort* port, IGraphicsContext* context)
{
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    InterfacePtr<ITBDSVUtils> utils(fTableController, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    // records can only be set if utils and project were, so this one test also covers the use of
    // utils below.
    if (!colours || !fonts || !records) return;
    int shown = 0, groups = 0;
    utils->CountRecordsAndGroups(shown, groups);
    const PMString text(std::to_string(shown) + "/" + std::to_string(records->GetList().Length()),
                        PMString::kDontTranslateDuringCall);
    const PMReal textWidth = fonts->MeasureString(context, text, fonts->GetFont());
    const PMRect countBox(fFrame.Left(), fFrame.Bottom() - 15, fFrame.Left() + textWidth + 10, fFrame.Bottom());
    SearchSpriteDrawBox(port, context, countBox, text, colours.get(), fonts->GetFont());
}
