// The table controller's scrolling, scroll bars, geometry and hit testing: everything comes
// from the model's rows, columns and view position, and from the scroll bar widgets.

#include "ITBDSVFieldViewList.h"
#include "ITBPreferences.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "TBComponentRow.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "TBUIDrawing.h"
#include "TBUITableController.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"

#include <algorithm>
#include <cmath>

namespace {

using TBUIDrawing::Whole;

// A count of this size or more makes Multiplier group several rows or pixels into one scroll unit.
constexpr int32 kScrollUnitsLimit = 32767;
// HitTest subtracts this from the model's header height to find where the strips at the top end
// and the column headers begin.
constexpr int32 kColumnHeaderHeight = 20;

// The count is capped at the model's number of columns, so loops over the frozen columns stay
// within the model even if the field view list asks for more. Without a list there are no frozen
// columns.
int32 HeaderCount(ITBTableController* model)
{
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    return views ? std::min(views->GetHeaderCount(), model->GetNumberOfColumns()) : 0;
}

// Scroll bars count in units of m rows or pixels once a dimension passes 32767 units.
int32 Multiplier(int32 units)
{
    // The result is at least 1, so callers can divide by it. For example, 32766 units give 1,
    // 32767 give 2, and 100000 give 1 + 3 = 4, which leaves 25000 units on the bar.
    return units < 1 ? 1 : 1 + units / kScrollUnitsLimit;
}

// What UpdateScrollBars wants a bar to hold, in scroll units after division by the multiplier.
// Left at all zeros it describes a bar with nothing to scroll, which ends up disabled because the
// span is not below the maximum.
struct BarSettings {
    int32 fMaximum = 0;
    int32 fSpan = 0;
    int32 fSmall = 0;
    int32 fLarge = 0;
};

WidgetID VerticalBarOf(ITBTableController* model)
{
    return GetVerticalScrollBarID(model);
}

WidgetID HorizontalBarOf(ITBTableController* model)
{
    return GetHorizontalScrollBarID(model);
}

}  // namespace

WidgetID GetVerticalScrollBarID(ITBTableController* model)
{
    // The model's control view class ID is used here as the widget ID of its vertical bar. Zero,
    // or a nil model, selects the default bar.
    const int32 id = model ? model->GetControlViewClassID() : 0;
    return id ? WidgetID(id) : ITBUITableController::kVerticalScrollBarID;
}

WidgetID GetHorizontalScrollBarID(ITBTableController* model)
{
    // As for the vertical bar, but the ID comes from the model's event handler class ID.
    const int32 id = model ? model->GetEventHandlerClassID() : 0;
    return id ? WidgetID(id) : ITBUITableController::kHorizontalScrollBarID;
}

// The row header is not included: callers that need the right edge of the frozen area add
// GetLeftOffset themselves. Two frozen columns of 80 and 120 give 200.
int32 GetHeaderColumnsWidth(ITBTableController* model)
{
    if (!model) return 0;
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    if (!views) return 0;
    int32 width = 0;
    for (int32 i = 0; i < HeaderCount(model); ++i) width += model->GetColumnWidth(i);
    return width;
}

// Unlike ScrollToTop, this writes nothing to the model itself. It sets the bar with notification
// on (the last argument, as in ScrollBy). It returns 2 if the model or the bar can't be found.
ErrorCode TBUITableController::ResetHorizontalScroll()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<ICounterControlData> bar(model ? QueryScrollBar(kHorizontalScrollBarID) : nullptr);
    if (!bar) return 2;
    bar->SetValue(0, kTrue, kTrue);
    return kSuccess;
}

ErrorCode TBUITableController::ScrollToTop()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    // A nil model gives a nil bar, so the single test below covers both, and nothing has been
    // changed when 2 is returned.
    InterfacePtr<ICounterControlData> bar(model ? QueryScrollBar(VerticalBarOf(model)) : nullptr);
    if (!bar) return 2;
    model->SetViewTopRow_FORCED(0);
    model->SetVScrollPosition(0);
    // Notification is off because the model has already been moved by the two calls above.
    bar->SetValue(0, kFalse, kFalse);
    return kSuccess;
}

// On entry *dx and *dy are counts of small increments; on return they hold how far the model's
// view really moved, which can differ from the request. A nil pointer or a missing bar skips that
// axis and leaves its distance as it was. The result is true if either axis moved.
bool16 TBUITableController::ScrollBy(int32 directions, int32* dx, int32* dy, const WidgetID& horizontalBar,
                                     const WidgetID& verticalBar, bool16 notify)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<IPanelControlData> panel(QueryParentPanel());
    if (!model || !panel) return kFalse;
    bool16 moved = kFalse;
    if (InterfacePtr<ICounterControlData> bar(QueryScrollBar(horizontalBar)); bar && dx) {
        const int32 old = model->GetViewLeftPosition();
        const int32 value = bar->GetValue();
        const int32 step = bar->GetSmallIncrement();
        // Both directions start from the value read before any change, so if both bits are set the
        // second call replaces the first instead of cancelling it.
        if (directions & kLeft) bar->SetValue(value - step * *dx, kFalse, notify);
        if (directions & kRight) bar->SetValue(value + step * *dx, kFalse, notify);
        // The value is read back from the bar, not taken from the sum above, so the model follows
        // what the bar really holds.
        model->SetHScrollPosition(bar->GetValue());
        *dx = model->GetViewLeftPosition() - old;
        moved = moved || *dx != 0;
    }
    if (InterfacePtr<ICounterControlData> bar(QueryScrollBar(verticalBar)); bar && dy) {
        const int32 old = model->GetViewTopRow();
        const int32 value = bar->GetValue();
        const int32 step = bar->GetSmallIncrement();
        if (directions & kUp) bar->SetValue(value - step * *dy, kFalse, notify);
        if (directions & kDown) bar->SetValue(value + step * *dy, kFalse, notify);
        model->SetVScrollPosition(bar->GetValue());
        *dy = model->GetViewTopRow() - old;
        moved = moved || *dy != 0;
    }
    return moved;
}

// Reports on which sides the point lies outside the scrolling cells, and how far, in the form
// ScrollBy takes. Horizontal distances are in pixels and vertical ones in rows, each at least 1. A
// distance is written only when its direction bit is set, so callers must look at the bits first.
int32 TBUITableController::GetAutoScrollDirections(const PMPoint& where, int32* dx, int32* dy)
{
    InterfacePtr<IControlView> view(QueryOwnView());
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!view || !model) return 0;
    const PMPoint at = view->GetContentToWindowTransform().Transform(where);
    const PMRect box = view->GetBBox();
    const double x = box.Left().GetValue();
    const double y = box.Top().GetValue();
    // The row header and the frozen columns count as outside on the left, since they don't scroll:
    // a point over them asks for a scroll to the left.
    const double offset = model->GetLeftOffset() + GetHeaderColumnsWidth(model);
    const double header = model->GetHeaderHeight();
    const int32 cell = std::max<int32>(1, model->GetCellHeight());
    int32 bits = 0;
    if (at.X() < PMReal(x + offset)) {
        bits |= kLeft;
        if (dx) *dx = std::max<int32>(1, static_cast<int32>(x + offset - std::trunc(at.X().GetValue())));
    } else if (at.X() > box.Right()) {
        bits |= kRight;
        if (dx) *dx = std::max<int32>(1, static_cast<int32>(std::trunc(at.X().GetValue()) - box.Right().GetValue()));
    }
    if (at.Y() < PMReal(y + header)) {
        bits |= kUp;
        // The distance is made whole before it is divided by the cell height. With the header's
        // lower edge at 140, the point at 75 and cells of 20, 65 / 20 gives 3 rows.
        if (dy) *dy = std::max<int32>(1, static_cast<int32>(y + header - at.Y().GetValue()) / cell);
    } else if (at.Y() > box.Bottom()) {
        bits |= kDown;
        if (dy)
            *dy = std::max<int32>(
                1, static_cast<int32>((std::trunc(at.Y().GetValue()) - box.Bottom().GetValue()) / cell));
    }
    return bits;
}

// `where` is in window coordinates; use HitTestGlobal for global ones. The meaning of *index
// depends on the zone, some zones don't write it, and it may be nil. Some zones also write it on a
// miss, so rely on the return value before using it.
bool16 TBUITableController::HitTest(const PMPoint& where, int32 zone, int32* index)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!model || !view) return kFalse;
    const PMRect box = view->GetBBox();
    const int32 x = Whole(where.X() - box.Left());
    const int32 y = Whole(where.Y() - box.Top());
    const int32 header = model->GetHeaderHeight();
    const int32 rowHeader = model->GetLeftOffset();
    const int32 total = model->GetColumnWidthTotal();
    const int32 columns = model->GetNumberOfColumns();
    const bool insideRight = where.X() < box.Right();
    // With a header height of 50 the limit is 30: y from 0 to 29 belongs to the group path or
    // tabs, 30 to 49 to the column headers, and the rows follow.
    int32 limit = header - kColumnHeaderHeight;
    // This variant is the ordinary header divider test with its upper bound lowered to 0, so the
    // strip area counts too.
    if (zone == kTBUIHitHeaderDividerAnyHeight) {
        zone = kTBUIHitHeaderDivider;
        limit = 0;
    }
    // Goes through this class's own lookup, not the model's, so that frozen columns are found as
    // well.
    auto columnAt = [&](int32 at) {
        int32 column = -1;
        int32 left = 0;
        ColumnInfoFromXPosition(at, &column, &left);
        return column;
    };
    // A column's right border within `reach` of x.
    auto divider = [&](int32 reach) -> bool16 {
        // Comparing the columns at x and at `reach` to either side shows whether a border lies
        // between them. The index is the column left of the border. With columns 0 and 1 meeting
        // at 130 and a reach of 6, both x = 127 (0 here, 1 after) and x = 133 (1 here, 0 before)
        // give 0.
        const int32 here = columnAt(x);
        const int32 after = columnAt(x + reach);
        const int32 before = columnAt(x - reach);
        // The right side is tested first, so in a column narrower than the reach its own right
        // border wins over its left neighbour's.
        if (here < after) {
            if (index) *index = here;
            return kTrue;
        }
        if (before < here) {
            if (index) *index = before;
            return kTrue;
        }
        return kFalse;
    };

    switch (zone) {
        case kTBUIHitImageSprite:
            return HitTestImageSprites(x, y);
        case kTBUIHitRowHeader:
            return y > header && x < rowHeader;
        case kTBUIHitColumnDivider:
            // The extra 20 matches the reach passed to divider, which leaves room to point just
            // beyond the last column. The header zones do the same with 6.
            if (!insideRight || x < rowHeader || x >= rowHeader + total + 20) return kFalse;
            return divider(20);
        case kTBUIHitHeaderDivider:
        case kTBUIHitHeaderColumn: {
            if (y < limit || y >= header || !insideRight || x < rowHeader || x >= rowHeader + total + 6) return kFalse;
            if (zone == kTBUIHitHeaderDivider) return divider(6);
            int32 column = -1;
            int32 offset = 0;
            if (!HeaderColumnFromX(x, &column, &offset)) column = columnAt(x);
            // Written before the range check, so on a miss *index may hold a number that is not a
            // valid column.
            if (index) *index = column;
            return column >= 0 && column < columns;
        }
        case kTBUIHitGroupPath: {
            if (y >= limit) return kFalse;
            int32 item = -1;
            const bool16 hit = fGroupPath.ItemAt(PMPoint(x, y), &item);
            if (index) *index = hit ? item : -1;
            return hit;
        }
        // Unlike the group path, this zone reports a hit for the whole strip while the tab
        // preference is on. An index of -1 then means the point is on the strip but not on a tab.
        case kTBUIHitConfigurationTab: {
            if (y >= limit) return kFalse;
            InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
            if (!preferences || !preferences->GetConfigurationTabSettings()) return kFalse;
            int32 tab = -1;
            if (!fTabs.TabAt(PMPoint(x, y), &tab)) tab = -1;
            if (index) *index = tab;
            return kTrue;
        }
        case kTBUIHitComponentResize: {
            if (y <= limit || y < header) return kFalse;
            // The rows' own heights, not fixed steps: rows of any height are found.
            const int32 cell = std::max<int32>(1, model->GetCellHeight());
            // Rows are counted from the top of the view. With a header of 50, cells of 20 and row
            // 10 at the top, y = 75 gives 25 / 20 + 10 = row 11.
            TBTableRow* row = model->GetRow((y - header) / cell + model->GetViewTopRow());
            // This test must stay ahead of the static_cast below, which has no check of its own.
            if (!row || row->GetRowType() != TBTableRow::kUncountedRow) return kFalse;
            // Components keep their rectangles with the control's x and the window's y.
            const PMRect point(x, where.Y(), x, where.Y());
            // Rows of this type are component rows only.
            for (const TBComponentCell* cell : static_cast<TBComponentRow*>(row)->GetCells()) {
                if (!cell || !cell->GetComponent() || !cell->GetComponent()->HitTestResizeArea(model, point)) continue;
                int32 column = -1;
                int32 left = 0;
                // Looking 3 to the left makes a point just right of a border resolve to the column
                // that ends there, the one being resized.
                model->ColumnInfoFromXPosition(x - 3, &column, &left);
                if (index) *index = column;
                return kTrue;
            }
            return kFalse;
        }
        default:
            return kFalse;
    }
}

bool16 TBUITableController::HitTestGlobal(const PMPoint& where, int32 zone, int32* index)
{
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!view) return kFalse;
    return HitTest(view->GlobalToWindow(where), zone, index);
}

// The caller owns the returned region. It is nil without a model or view, and empty when no
// exposed row is selected. Rows scrolled out of view add nothing.
RectRegion* TBUITableController::QuerySelectionShape()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!model || !view) return nullptr;
    auto* shape = new RectRegion();
    const PMMatrix toWindow = view->GetContentToWindowTransform();
    const int32 rowHeader = model->GetLeftOffset();
    const int32 frozen = GetHeaderColumnsWidth(model);
    const int32 top = model->GetViewTopRow();
    for (int32 index = top; index < top + model->GetNumberOfExposedRows(); ++index) {
        TBTableRow* row = model->GetRow(index);
        PMRect rect;
        if (!row || !row->IsSelected() || !GetRowRect(index, &rect)) continue;
        // A row of this type is added at its full width, whichever columns are selected.
        if (row->GetRowType() == TBTableRow::kTwistableRow) {
            shape->Union(toWindow.Transform(rect));
            continue;
        }
        // The row header and frozen columns of a selected row are included regardless of the
        // column selection; the loop below then adds each selected column.
        shape->Union(toWindow.Transform(
            PMRect(rect.Left(), rect.Top(), rect.Left() + rowHeader + 1 + frozen, rect.Bottom())));
        // Steps from column to column by landing one past each right border. With a row header of
        // 30 and a first column at left 0 and width 100, x goes from 31 to 131. An index outside
        // the model's columns ends the walk.
        for (int32 x = rowHeader + 1; rect.Right() > x;) {
            int32 column = -1;
            int32 left = 0;
            model->ColumnInfoFromXPosition(x, &column, &left);
            if (column < 0 || column >= model->GetNumberOfColumns()) break;
            const int32 width = model->GetColumnWidth(column);
            if (model->IsColumnSelected(column))
                shape->Union(toWindow.Transform(
                    PMRect(rowHeader + left, rect.Top(), rowHeader + left + width, rect.Bottom())));
            x = rowHeader + left + width + 1;
        }
    }
    return shape;
}

// Succeeds only for existing rows within the exposed range; otherwise it returns false and leaves
// *out untouched.
bool16 TBUITableController::GetRowRect(int32 row, PMRect* out)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!model || !view || !out) return kFalse;
    const int32 top = model->GetViewTopRow();
    if (row < top || row >= model->GetNumberOfRows() || row >= top + model->GetNumberOfExposedRows()) return kFalse;
    const PMRect frame = view->GetFrame();
    PMRect rect = view->GetContentToWindowTransform().Transform(PMRect(0, 0, frame.Right(), frame.Bottom()));
    // With a header of 50, cells of 20 and row 10 at the top of the view, row 12 starts 50 + 40 +
    // 1 = 91 below the rectangle's original top. The bottom is derived from the new top, so this
    // line must come first.
    rect.Top() = rect.Top() + model->GetHeaderHeight() + (row - top) * model->GetCellHeight() + 1;
    rect.Bottom() = rect.Top() + model->GetCellHeight();
    rect.Right() = rect.Right() + 1;
    *out = rect;
    return kTrue;
}

// Brings the model's visible row count and table width in line with the frame. Code that relies on
// the visible row count, such as ScrollToRowKeepingPageFull, calls it first.
void TBUITableController::FitToFrame()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<IControlView> view(QueryOwnView());
    if (!model || !view) return;
    const PMRect frame = view->GetFrame();
    const int32 cell = std::max<int32>(1, model->GetCellHeight());
    // Only full rows count: a frame height of 410 less a header of 50, with cells of 20, gives 18.
    // At least one row is kept, however small the frame.
    const int32 rows = std::max<int32>(1, (Whole(frame.Height()) - model->GetHeaderHeight()) / cell);
    const int32 width = std::max<int32>(1, Whole(frame.Width()));
    // Leaves the model's setters uncalled when nothing has changed, which makes repeated calls
    // cheap.
    if (rows == model->GetVisibleRowCount() && width == model->GetTableWidth()) return;
    model->SetVisibleRowCount(rows);
    model->SetTableWidth(width);
}

// Frozen columns sit side by side from the row header's right edge, so their places follow from
// the widths alone, whatever the scroll position. With a row header of 30 and widths of 80 and
// 120, x = 115 is 85 into the columns: column 1, offset 5. On failure the outputs are not written.
bool16 TBUITableController::HeaderColumnFromX(int32 x, int32* column, int32* offset)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return kFalse;
    const int32 count = HeaderCount(model);
    const int32 rowHeader = model->GetLeftOffset();
    if (count == 0 || x <= rowHeader) return kFalse;
    int32 start = 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 width = model->GetColumnWidth(i);
        // The range includes its start but not its end, so a border belongs to the column on its
        // right and a column of zero width is never matched.
        if (start <= x - rowHeader && x - rowHeader < start + width) {
            if (column) *column = i;
            if (offset) *offset = x - rowHeader - start;
            return kTrue;
        }
        start += width;
    }
    return kFalse;
}

bool16 TBUITableController::ColumnInfoFromColumnNumber(int32 column, int32* left, int32* width)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return kFalse;
    // A frozen column's left edge is summed from the row header and the widths before it: with a
    // row header of 30 and widths of 80 and 120, column 1 starts at 110. Other columns are left to
    // the model.
    if (column >= 0 && column < HeaderCount(model)) {
        int32 x = model->GetLeftOffset();
        for (int32 i = 0; i < column; ++i) x += model->GetColumnWidth(i);
        if (left) *left = x;
        if (width) *width = model->GetColumnWidth(column);
        return kTrue;
    }
    return model->ColumnInfoFromColumnNumber(column, left, width);
}

// Frozen columns are tried before the model, because they hold their place while the others
// scroll. For them the return value is the offset inside the column and *left is 0. Without a
// model the column is -1.
int32 TBUITableController::ColumnInfoFromXPosition(int32 x, int32* column, int32* left)
{
    int32 headerColumn = -1;
    int32 offset = 0;
    if (HeaderColumnFromX(x, &headerColumn, &offset)) {
        if (column) *column = headerColumn;
        if (left) *left = 0;
        return offset;
    }
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) {
        if (column) *column = -1;
        if (left) *left = 0;
        return 0;
    }
    return model->ColumnInfoFromXPosition(x, column, left);
}

// A nil widget or event gives (0, 0), which a caller can't tell from a real event at the origin.
PMPoint TBUITableController::GetEventLocation(IControlView* widget, IEvent* event)
{
    if (!widget || !event) return PMPoint(0, 0);
    return widget->GlobalToView(event->GlobalWhere());
}

PMPoint TBUITableController::GlobalToViewPoint(IControlView* widget, const PMPoint& global)
{
    return widget ? widget->GlobalToView(global) : PMPoint(0, 0);
}

ErrorCode TBUITableController::ScrollToRow(int32 row)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<ICounterControlData> bar(model ? QueryScrollBar(VerticalBarOf(model)) : nullptr);
    if (!bar) return 2;
    // A table just filled counts all its rows as visible until the next paint fits it to
    // the frame, and would take the scroll for one where everything fits.
    FitToFrame();
    // Past 32,767 rows the bar counts in units of several rows: the row is given in rows.
    const int32 multiplier = std::max<int32>(1, model->GetVScrollBarMultiplier());
    // The division drops the remainder: with a multiplier of 4, row 10001 becomes unit 2500, which
    // stands for row 10000.
    const int32 units = row / multiplier;
    model->SetViewTopRow(row);
    // A table whose rows all fit stays at its first row.
    model->SetVScrollPosition(units);
    // SetVScrollPosition also moves the view, and a unit of several rows can't name each row.
    // Setting the row again restores the exact one, 10001 in place of 10000.
    if (multiplier > 1) model->SetViewTopRow(row);
    bar->SetValue(units, kFalse, kFalse);
    return kSuccess;
}

// The horizontal counterpart of ScrollToRow, with `position` in pixels. It doesn't fit the table
// to the frame first.
ErrorCode TBUITableController::ScrollToHorizontalPosition(int32 position)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<ICounterControlData> bar(model ? QueryScrollBar(HorizontalBarOf(model)) : nullptr);
    if (!bar) return 2;
    const int32 multiplier = std::max<int32>(1, model->GetHScrollBarMultiplier());
    const int32 units = position / multiplier;
    model->SetViewLeft(position);
    model->SetHScrollPosition(units);
    // Restores the pixels lost to rounding: with a multiplier of 2, position 40001 becomes unit
    // 20000, which stands for 40000.
    if (multiplier > 1) model->SetViewLeft(position);
    bar->SetValue(units, kFalse, kFalse);
    return kSuccess;
}

void TBUITableController::ScrollToRowKeepingPageFull(int32 row)
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return;
    FitToFrame();
    // Keeps blank space from showing below the last row. With 100 rows and 18 visible, row 95
    // becomes 82. If there are fewer rows than fit, the result is negative and is raised to 0
    // below.
    if (row + model->GetVisibleRowCount() > model->GetNumberOfRows())
        row = model->GetNumberOfRows() - model->GetVisibleRowCount();
    ScrollToRow(std::max<int32>(row, 0));
}

// Recomputes both bars from the model's rows and column widths, and writes back to the model what
// changed. A bar whose widget isn't in the panel is skipped, though its multiplier is still stored
// in the model.
void TBUITableController::UpdateScrollBars()
{
    InterfacePtr<ITBTableController> model(QueryTableController());
    InterfacePtr<IPanelControlData> panel(QueryParentPanel());
    if (!model || !panel) return;

    auto apply = [&](const WidgetID& id, const BarSettings& wanted, bool vertical) {
        IControlView* widget = panel->FindWidget(id, 9999);
        if (!widget) return;
        InterfacePtr<ICounterControlData> bar(widget, IID_ICOUNTERCONTROLDATA);
        BarSettings settings = wanted;
        settings.fMaximum = std::max<int32>(0, settings.fMaximum);
        int32 value = 0;
        // Keeps the number of steps scrolled, converted to the new step size: a value of 30 with
        // an old step of 10 becomes 3 with a step of 1. This must run before SetIncrements
        // replaces the old step. A bar with a zero step starts from 0, which avoids a division by
        // zero.
        if (bar && bar->GetSmallIncrement() != 0) value = bar->GetValue() / bar->GetSmallIncrement() * settings.fSmall;
        // Pulls the value back to the last full page when the content has shrunk: with a maximum
        // of 100 and a span of 18, 90 becomes 82.
        if (value >= settings.fMaximum - settings.fSpan)
            value = settings.fMaximum - settings.fSpan;
        else if (value > settings.fMaximum)
            value = settings.fMaximum;
        if (!bar) return;
        const bool maximumChanged = bar->GetMaximum() != settings.fMaximum;
        if (maximumChanged) {
            // The limits go in before the value, so that the value is set against the new range.
            bar->SetLimits(bar->GetMinimum(), settings.fMaximum, kFalse);
            if (vertical)
                model->SetVScrollMaximum(settings.fMaximum);
            else
                model->SetHScrollMaximum(settings.fMaximum);
        }
        const bool enable = settings.fSpan < settings.fMaximum;
        if ((widget->IsEnabled() != 0) != enable) widget->Enable(enable, kTrue);
        // A new maximum forces the value to be written even if it is the same. The bar doesn't
        // notify here, so the model is told directly.
        if (bar->GetValue() != value || maximumChanged) {
            bar->SetValue(value, kTrue, kFalse);
            if (vertical)
                model->SetVScrollPosition(value);
            else
                model->SetHScrollPosition(value);
        }
        if (bar->GetLargeIncrement() != settings.fLarge || bar->GetSmallIncrement() != settings.fSmall)
            bar->SetIncrements(settings.fSmall, settings.fLarge);
        if (bar->GetVisibleSpan() != settings.fSpan) bar->SetVisibleSpan(settings.fSpan);
    };

    const int32 rowsMultiplier = Multiplier(model->GetNumberOfRows());
    BarSettings vertical;
    const int32 rows = model->GetNumberOfRows() / rowsMultiplier;
    const int32 rowSpan = model->GetNumberOfExposedRows() / rowsMultiplier;
    // When the exposed rows cover all rows, the settings stay at zero and the bar is disabled.
    if (rows - rowSpan >= 1) vertical = {rows, rowSpan, 1, std::min<int32>(1, rows)};
    // The multiplier must reach the model before apply runs, because apply passes it positions
    // counted in these units.
    model->SetVScrollBarMultiplier(rowsMultiplier);
    apply(VerticalBarOf(model), vertical, true);

    const int32 widthMultiplier = Multiplier(model->GetColumnWidthTotal());
    BarSettings horizontal;
    const int32 total = model->GetColumnWidthTotal() / widthMultiplier;
    // The row header takes up table width but doesn't scroll, so it is left out of the span. With
    // a table of 530, a row header of 30 and columns totalling 1200, the span is 500 and the
    // furthest value 700.
    const int32 widthSpan = (model->GetTableWidth() - model->GetLeftOffset()) / widthMultiplier;
    if (total >= 1) horizontal = {total, widthSpan, 1, 1};
    model->SetHScrollBarMultiplier(widthMultiplier);
    apply(HorizontalBarOf(model), horizontal, false);
}
