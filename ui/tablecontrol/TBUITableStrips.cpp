/*
 * Lays out, paints and hit-tests two strips of items side by side. Build makes the items at their
 * measured widths, Fit shrinks them through the shared FitItems, and painting and the hit tests
 * then read the same list, so both steps have to come first. Painting uses each item's stored
 * position while the hit tests add up widths from the strip's start; the two agree only as long as
 * positions and widths are changed together.
 */
#include "TBUITableStrips.h"

#include "ITBDSVGroupOptions.h"
#include "ITBUIInterfaceColors.h"
#include "TBUIDrawing.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace {

using TBUIDrawing::Line;
using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

constexpr int32 kStripHeight = 20;
constexpr int32 kHomeWidth = 20;
// Items at or below this width are not narrowed, and no item is narrowed to less.
constexpr int32 kNarrowest = 35;
constexpr int32 kTabsStart = 40;
constexpr int32 kAddButtonWidth = 30;
constexpr int32 kLongestGroupLabel = 25;

// Measures without a graphics context, which is why the Build methods need none.
int32 MeasuredWidth(const PMString& text, const InterfaceFontInfo& font)
{
    return Whole(StringUtils::PMMeasureString(nullptr, text, font).X());
}

// Narrows every item wider than the narrowest by the same amount until the items fit
// `width` or narrowing gains nothing; `fixed` items keep their width. Items are laid out
// again from `start`.
template <class Item, class IsFixed>
void FitItems(K2Vector<Item>& items, int32 width, int32 start, int32 extra, IsFixed fixed)
{
    // The sum includes `extra`, the space in the strip that belongs to no item.
    auto total = [&] {
        int32 sum = extra;
        for (const Item& item : items) sum += item.fWidth;
        return sum;
    };
    int32 before = total();
    // Widths 100, 100 and 30 for a width of 200: the total of 230 gives step 10, then 210 gives 3,
    // 204 gives 1, and 202 gives 0, which ends the loop at 86, 86 and 30. The result can thus stay
    // a little over the width. The test for no items guards the division.
    while (!items.empty() && before >= width) {
        // Divides by all items, also those that cannot shrink, so one pass may recover less than
        // the excess and the loop goes round again.
        const int32 step = (before - width) / static_cast<int32>(items.size());
        int32 x = start;
        for (Item& item : items) {
            // The position is taken before this item is narrowed and x advances by the narrowed
            // width, which keeps the items touching.
            item.fX = x;
            if (!fixed(item) && item.fWidth > kNarrowest) {
                item.fWidth = std::max(kNarrowest, item.fWidth - step);
                item.fTruncated = 1;
            }
            x += item.fWidth;
        }
        const int32 after = total();
        // Every further pass needs a smaller total, so the loop ends even when all items are at
        // their narrowest.
        if (after >= before) break;
        before = after;
    }
}

}  // namespace

void TBUIGroupPathStrip::Build(const ITBDSVGroupOptions& groups, const InterfaceFontInfo& font)
{
    fItems.clear();
    // The home item is always first, so the list is not empty after Build and the item at index n
    // + 1 stands for level n.
    fItems.push_back({PMString(), 0, kHomeWidth, 0, -1, 0});
    const int32 levels = groups.CountMatchableValues();
    const auto& criteria = groups.GetCriteriaList();
    int32 x = kHomeWidth;
    for (int32 level = 0; level < levels && level < criteria.Length(); ++level) {
        PMString label = criteria[static_cast<size_t>(level)].fMatchValue;
        if (label.IsEmpty()) label = criteria[static_cast<size_t>(level)].fMatchName;
        if (label.CharCount() > kLongestGroupLabel) {
            // A label of 30 characters becomes 25 plus the three dots, 28 in all.
            label = label.Substring(0, kLongestGroupLabel);
            label.Append("...");
        }
        label.SetTranslatable(kFalse);
        // The 20 extra are the 15 before the label in Paint and 5 after it.
        const int32 width = MeasuredWidth(label, font) + 20;
        fItems.push_back({label, x, width, 0, level, 0});
        x += width;
    }
}

void TBUIGroupPathStrip::Fit(int32 width)
{
    // No item is marked fixed, yet the home item keeps its 20 because that is already below the
    // narrowest width.
    FitItems(fItems, width, 0, 0, [](const TBUIGroupPathItem&) { return false; });
}

void TBUIGroupPathStrip::Paint(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context,
                               ITBUIInterfaceColors& palette, const InterfaceFontInfo& font) const
{
    const int32 left = Whole(area.Left());
    const int32 top = Whole(area.Top());
    const int32 width = Whole(area.Width());
    port->gsave();
    SetColour(port, palette.GetColor(10));
    port->fillrect(left, top, area.Right() - left, kStripHeight);
    SetColour(port, palette.GetColor(3));
    int32 total = 0;
    for (const TBUIGroupPathItem& item : fItems) total += item.fWidth;
    // Last to first: each arrow tip lies over its right-hand neighbour.
    for (int32 i = static_cast<int32>(fItems.size()) - 1; i >= 0; --i) {
        const TBUIGroupPathItem& item = fItems[static_cast<size_t>(i)];
        const bool last = i == static_cast<int32>(fItems.size()) - 1;
        const bool hot = i == fHot;
        const double x = left + item.fX;
        const double w = item.fWidth;
        port->newpath();
        port->moveto(x, top);
        port->lineto(x + w, top);
        if (last) {
            port->lineto(x + w, top + 19);
        } else {
            // The tip reaches 10 past the item's own width, into the next item; the last item has
            // no neighbour and ends straight.
            port->lineto(x + w, top + 1);
            port->lineto(x + w + 10, top + 9.5);
            port->lineto(x + w, top + 19);
        }
        port->lineto(x, top + 19);
        port->lineto(x, top);
        port->closepath();
        port->gsave();
        // Entry 1 is the host's interface colour 16.
        if (hot)
            SetColour(port, palette.GetColor(1));
        else
            port->setrgbcolor(0.7, 0.7, 0.7);
        port->fill();
        port->grestore();
        port->setrgbcolor(0.4, 0.4, 0.4);
        port->newpath();
        // Strokes the right edge alone; the outer lines follow after the loop, where later fills
        // cannot cover them.
        if (last) {
            port->moveto(x + w, top);
            port->lineto(x + w, top + 19);
        } else {
            port->moveto(x + w, top + 1);
            port->lineto(x + w + 10, top + 9.5);
            port->lineto(x + w, top + 19);
        }
        port->stroke();
        if (item.fLevel < 0) continue;
        PMString label = item.fLabel;
        int32 colour = hot ? 17 : 12;
        if (item.fTruncated) {
            StringUtils::PMEllipsizeString(context, item.fWidth - 20, label, font);
            colour = 12;
        }
        // Starting 15 in clears the 10 that the left neighbour's tip takes up.
        StringUtils::PMDrawString(context, PMPoint(x + 15, top + 13), label, font, colour);
    }
    port->setrgbcolor(0.4, 0.4, 0.4);
    Line(port, left, top, left + total, top);
    Line(port, left, top, left, top + 19);
    Line(port, left, top + 19, left + width, top + 19);
    port->grestore();
}

bool16 TBUIGroupPathStrip::ItemAt(const PMPoint& where, int32* index) const
{
    const double px = where.X().GetValue();
    const double py = where.Y().GetValue();
    int32 start = 0;
    for (int32 i = 0; i + 1 < static_cast<int32>(fItems.size()); ++i) {
        const int32 end = start + fItems[static_cast<size_t>(i)].fWidth;
        const bool inside = start < px && px < end;
        // A point in the tip must be within 15 of both ends of the item's right edge. At 5 past
        // the edge, y = 10 is about 11.2 from each and hits; y = 2 is about 18.7 from the lower
        // end and misses. The left item is tested first, so it wins over the neighbour below its
        // tip.
        const bool inTip = px >= end && px < end + 10 && std::hypot(px - end, py) < 15 &&
                           std::hypot(px - end, py - kStripHeight) < 15;
        if (inside || inTip) {
            if (index) *index = i;
            return kTrue;
        }
        start = end;
    }
    return kFalse;
}

void TBUIConfigurationTabStrip::Build(const K2Vector<PMString>& names, const InterfaceFontInfo& headerFont)
{
    fTabs.clear();
    int32 x = kTabsStart;
    for (const PMString& name : names) {
        // Measured in the header font because a highlighted tab is drawn in it; the 20 extra are
        // 10 on each side of the label.
        const int32 width = MeasuredWidth(name, headerFont) + 20;
        fTabs.push_back({name, x, width, 0, TBUIConfigurationTab::kConfiguration});
        x += width;
    }
    fTabs.push_back({PMString(), x, kAddButtonWidth, 0, TBUIConfigurationTab::kAddButton});
}

void TBUIConfigurationTabStrip::Fit(int32 width)
{
    // The 40 before the first tab is passed both as the start and as extra width, so for a strip
    // of 300 the tabs and button have to share 260.
    FitItems(fTabs, width, kTabsStart, kTabsStart,
             [](const TBUIConfigurationTab& tab) { return tab.fKind == TBUIConfigurationTab::kAddButton; });
}

// Fills the full width of the strip, so it has to run before the tabs are painted.
void TBUIConfigurationTabStrip::PaintBand(const PMRect& area, IGraphicsPort* port, ITBUIInterfaceColors& palette) const
{
    const int32 left = Whole(area.Left());
    const int32 top = Whole(area.Top());
    const int32 width = Whole(area.Width());
    SetColour(port, palette.GetColor(0));
    port->fillrect(left, top, width, kStripHeight);
    SetColour(port, palette.GetColor(3));
    Line(port, left, top + 19, left + width, top + 19);
}

void TBUIConfigurationTabStrip::PaintTab(const TBUIConfigurationTab& tab, bool highlighted, int32 left, int32 top,
                                         IGraphicsPort* port, IGraphicsContext* context, ITBUIInterfaceColors& palette,
                                         const InterfaceFontInfo& font, const InterfaceFontInfo& headerFont) const
{
    const double x = left + tab.fX;
    // The add button looks the same whether highlighted or not.
    if (tab.fKind == TBUIConfigurationTab::kAddButton) {
        port->gsave();
        port->setrgbcolor(0.349, 0.624, 0.231);
        const double cx = x + 15;
        const double cy = top + 10;
        const double r = 6.5;
        // A disc from four quadratic arcs.
        port->newpath();
        port->moveto(cx + r, cy);
        // The control points are the corners of the square around the disc, so the shape bulges
        // slightly: about 6.9 from the centre on the diagonals instead of 6.5.
        port->quadto(cx + r, cy + r, cx, cy + r);
        port->quadto(cx - r, cy + r, cx - r, cy);
        port->quadto(cx - r, cy - r, cx, cy - r);
        port->quadto(cx + r, cy - r, cx + r, cy);
        port->closepath();
        port->fill();
        port->setrgbcolor(1, 1, 1);
        port->setlinewidth(2);
        Line(port, cx - 3.25, cy, cx + 3.25, cy);
        Line(port, cx, cy - 3.25, cx, cy + 3.25);
        port->setlinewidth(1);
        port->grestore();
        return;
    }
    SetColour(port, palette.GetColor(highlighted ? 13 : 10));
    port->fillrect(x, top, tab.fWidth, kStripHeight);
    SetColour(port, palette.GetColor(3));
    Line(port, x, top, x, top + 19);
    Line(port, x + tab.fWidth, top, x + tab.fWidth, top + 19);
    Line(port, x, top + 19, x + tab.fWidth, top + 19);
    const InterfaceFontInfo& labelFont = highlighted ? headerFont : font;
    PMString label = tab.fLabel;
    label.SetTranslatable(kFalse);
    if (tab.fTruncated) StringUtils::PMEllipsizeString(context, tab.fWidth - 20, label, labelFont);
    StringUtils::PMDrawString(context, PMPoint(x + 10, top + 13), label, labelFont, palette.GetTextColorID());
}

// Looks at x alone and also finds the add button, so a caller has to check the tab's kind. Points
// on a border between tabs or in the first 40 hit nothing.
bool16 TBUIConfigurationTabStrip::TabAt(const PMPoint& where, int32* index) const
{
    const double px = where.X().GetValue();
    int32 start = kTabsStart;
    for (int32 i = 0; i < static_cast<int32>(fTabs.size()); ++i) {
        const int32 end = start + fTabs[static_cast<size_t>(i)].fWidth;
        if (start < px && px < end) {
            if (index) *index = i;
            return kTrue;
        }
        start = end;
    }
    return kFalse;
}

// An index out of range leaves `out` untouched; the add button's index succeeds with an empty
// name.
bool16 TBUIConfigurationTabStrip::GetName(int32 index, PMString& out) const
{
    if (index < 0 || index >= static_cast<int32>(fTabs.size())) return kFalse;
    out = fTabs[static_cast<size_t>(index)].fLabel;
    return kTrue;
}
