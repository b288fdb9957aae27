/*
 * Handles left presses, group twisties and wheel turns for a table. Outside a data source panel a
 * press goes to a sprite or selects a cell. Inside one, LButtonDn tests the zones under the
 * pointer in a fixed order, and the first that matches takes the press; what remains goes to a
 * twisty drawn in the cells, a cell control or the marquee. Row arithmetic depends on the cell
 * height cached at the start of the press, and gutter clicks keep the row and column selections in
 * step so that whole rows are selected. Wheel turns are held back while a tracking loop runs.
 */
#include "TBUITableCellEventHandler.h"

#include "ITBDSV.h"
#include "ITBDSVCache.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "TBGroupRow.h"
#include "TBTableRow.h"
#include "TBTwistableTableRow.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/MouseTracking.h"

#include <cmath>
#include <vector>

namespace {

using Controller = ITBUITableController;

// Line wheels report whole lines; across, one line is worth this many precise steps.
constexpr double kLineStepsAcross = 16.0;
// The twisty of a group row lies within this many units of the table's left edge.
constexpr double kTwistyWidth = 18.0;
// A record pressed this near the left edge is dragged as the page items of its geometry.
constexpr int32 kGeometryGrip = 20;

// The modifier roles: the event's first three modifier keys.
bool16 RangeModifier(const IEvent* event)
{
    return event && event->ShiftKeyDown();
}
bool16 AlternateModifier(const IEvent* event)
{
    return event && event->OptionAltKeyDown();
}
bool16 AddModifier(const IEvent* event)
{
    return event && event->CommandKeyDown();
}

// Returns a counted reference, or nil without the access interface; callers hand it straight to an
// InterfacePtr, which releases it.
ITBTableController* QueryModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

// Holds the renderer's quick redraw for the whole press and puts back what it was.
class QuickDrawScope {
public:
    explicit QuickDrawScope(ITBUITableRenderer* renderer) : fRenderer(renderer)
    {
        if (!fRenderer) return;
        // The old value is kept rather than assumed, because the press may set the flag to 0
        // halfway through and the destructor must still put back what was there before.
        fSaved = fRenderer->fScrollRedraw;
        fRenderer->fScrollRedraw = 1;
    }
    ~QuickDrawScope()
    {
        if (fRenderer) fRenderer->fScrollRedraw = fSaved;
    }

private:
    ITBUITableRenderer* fRenderer;
    int16 fSaved = 0;
};

// Rows and columns are selected separately in the model, so a whole-row selection needs every
// column marked as well.
void SelectAllColumns(ITBTableController* model)
{
    for (int32 c = 0; c < model->GetNumberOfColumns(); ++c) model->SelectColumn(c, kTrue);
}

// Whether the press on `row` at table x drags the page items of a stored geometry.
bool16 DragsPageItems(TBTableRow* row, int32 x)
{
    if (!row) return kFalse;
    if (row->GetRowType() == TBTableRow::kPlainRow) {
        // A record with its own geometry counts only left of the grip; anywhere else the row can
        // still qualify through the geometry of its parent group.
        ITBRecord* record = row->GetRowRecord();
        if (record && record->HasGeometry() && x < kGeometryGrip) return kTrue;
        // The model's twistable rows are its group rows.
        const auto* parent = static_cast<const TBGroupRow*>(static_cast<TBTableRow*>(row->GetParent()));
        return parent && parent->HasGeometry() ? kTrue : kFalse;
    }
    // Group rows work the other way round, since their left edge holds the twisty: with geometry,
    // x 25 drags page items and x 12 does not.
    if (row->GetRowType() == TBTableRow::kTwistableRow)
        return static_cast<const TBGroupRow*>(row)->HasGeometry() && x > kGeometryGrip ? kTrue : kFalse;
    return kFalse;
}

// Opens `row` with every group below it; an open row's closed groups open too. Nil: every
// top-level group.
void ExpandSubtree(ITBTableController* model, TBTwistableTableRow* row)
{
    if (!row) {
        // The top-level groups are gathered before any is opened, so that expanding cannot disturb
        // the walk over the model's rows.
        std::vector<TBTwistableTableRow*> tops;
        for (int32 i = 0; i < model->GetNumberOfRowsWithoutAParent(); ++i)
            if (TBTableRow* top = model->GetNthRowWithoutAParent(i);
                top && top->GetRowType() == TBTableRow::kTwistableRow)
                tops.push_back(static_cast<TBTwistableTableRow*>(top));
        for (TBTwistableTableRow* top : tops) ExpandSubtree(model, top);
        return;
    }
    if (!row->IsExpanded()) {
        // Expand with kTrue takes the groups below along, so recursion is needed only under a row
        // that is already open.
        model->Expand(row, kTrue);
        return;
    }
    // Works on a copy, because opening groups may change the child list while it is being walked.
    const std::vector<TBTableRow*> children(row->GetChildren().begin(), row->GetChildren().end());
    for (TBTableRow* child : children)
        if (child && child->GetRowType() == TBTableRow::kTwistableRow)
            ExpandSubtree(model, static_cast<TBTwistableTableRow*>(child));
}

}  // namespace

// Made while its boss is being built: nothing of the boss can be asked yet.
TBUITableCellEventHandler::TBUITableCellEventHandler(IPMUnknown* boss) : DVControlEventHandler(boss) {}

bool16 TBUITableCellEventHandler::IsInDataSourcePanel() const
{
    if (fPanelKnown) return fInDataSourcePanel;
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IPMUnknown> panel(parent ? parent->QueryParentFor(IID_IPANELCONTROLDATA) : nullptr);
    // An answer given before the table sits in a panel is not kept. Keeping it would fix the table
    // as a dialog table for good.
    if (!panel) return kFalse;
    fInDataSourcePanel = FindPanelWidget() ? kTrue : kFalse;
    fPanelKnown = kTrue;
    return fInDataSourcePanel;
}

// Has to run before GetRowAndXAtEvent, which divides by fCellHeight. When an interface is missing,
// the earlier values stay.
void TBUITableCellEventHandler::CacheTableMetrics()
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryModel(this));
    if (!controller || !model) return;
    fColumnWidthTotal = model->GetColumnWidthTotal();
    fExposedRowCount = model->GetNumberOfExposedRows();
    fCellHeight = model->GetCellHeight();
}

PMPoint TBUITableCellEventHandler::EventToWindowPoint(const PMPoint& global) const
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    return view ? view->GlobalToWindow(global) : global;
}

// Gives a row offset, not a row: callers add the top visible row. On failure neither output is
// written, so callers set both beforehand.
bool16 TBUITableCellEventHandler::GetRowAndXAtEvent(IEvent* event, int32& rowOffset, int32& x) const
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryModel(this));
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!controller || !model || !view || !event) return kFalse;
    // Counted from the table's own top left, as its rows and columns are.
    const PMPoint window = EventToWindowPoint(event->GlobalWhere());
    const PMRect box = view->GetBBox();
    x = static_cast<int32>(std::floor(ToDouble(window.X() - box.Left())));
    const int32 y = static_cast<int32>(std::floor(ToDouble(window.Y() - box.Top()))) - model->GetHeaderHeight();
    // With a header of 20 and cells 18 high, a point 60 below the table's top gives 40 / 18,
    // offset 2. A height of 0 would divide by zero, so y itself is returned then.
    rowOffset = fCellHeight != 0 ? y / fCellHeight : y;
    return kTrue;
}

bool16 TBUITableCellEventHandler::IsStartingDrag(IEvent* event) const
{
    bool16 patient = kTrue;
    return IsUserStartingDrag(event, patient);
}

void TBUITableCellEventHandler::ReenableColumns(ITBTableController* model, ITBUITableController* controller)
{
    // Redraws only when the model reports that a column really was re-enabled.
    if (model && controller && model->ResetAllColumnEnabled()) controller->ForceRedraw(nullptr, kTrue);
}

bool16 TBUITableCellEventHandler::LButtonDn(IEvent* event)
{
    // A press that comes up while a tracking loop drains the event queue is swallowed, so that a
    // second press is not started inside the first.
    if (fFlushingEvents) return kTrue;
    if (!event) return kTrue;
    CacheTableMetrics();
    // The position is taken once, so every hit test below judges the same point even if the mouse
    // has moved on.
    const PMPoint global = event->GlobalWhere();
    const PMPoint window = EventToWindowPoint(global);
    const int32 wx = static_cast<int32>(std::floor(ToDouble(window.X())));
    const int32 wy = static_cast<int32>(std::floor(ToDouble(window.Y())));

    if (!IsInDataSourcePanel()) {
        InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
        if (controller && controller->ClickSpriteAt(event, wx, wy))
            controller->ForceRedraw(nullptr, kTrue);
        else
            SelectCellAtEvent(event);
        return kTrue;
    }

    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!access || !controller) return kTrue;
    controller->StampActivation();
    InterfacePtr<ITBTableController> model(access->QueryTableController());
    if (!model) return kTrue;
    InterfacePtr<ITBUITableRenderer> renderer(this, IID_ITBUITABLERENDERER);
    // Declared after renderer and therefore destroyed before it, so the flag is restored on every
    // return while the renderer is still held.
    const QuickDrawScope quickDraw(renderer);
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    InterfacePtr<ITBDSV> dsv(utils, IID_ITBDSV);
    // dsv is reached through panel and utils, so this one test covers all three. Until the data
    // source is loaded the press does nothing.
    if (!dsv || !dsv->IsLoaded()) return kTrue;

    int32 index = -1;
    auto hit = [&](int32 zone) {
        // Cleared for each test, so that an index from a zone tried earlier cannot be taken for
        // this one's.
        index = -1;
        return controller->HitTestGlobal(global, zone, &index);
    };

    // Image previews lie over everything and take their clicks first (their paging strips).
    if (controller->ClickImageSprite(event, wx, wy, kFalse)) {
        controller->ForceRedraw(nullptr, kTrue);
        return kTrue;
    }
    if (hit(Controller::kTBUIHitRowHeader)) {
        int32 rowOffset = 0;
        int32 x = 0;
        if (!GetRowAndXAtEvent(event, rowOffset, x)) return kTrue;
        ReenableColumns(model, controller);
        const int32 row = rowOffset + model->GetViewTopRow();
        TBTableRow* object = model->GetRow(row);
        if (!object) return kTrue;

        TBRefCountedList<TBTableRow> selected;
        int32 first = -1;
        int32 last = -1;
        // The selection's first and last rows, like the flags below, are read before this press
        // changes anything; the range and toggle cases depend on the old state.
        model->GetSelectedRows(selected, &first, &last, -1);
        const bool16 wasSelected = object->IsSelected();
        const bool16 allColumns = model->CountSelectedColumns() == model->GetNumberOfColumns();
        const bool16 add = AddModifier(event);
        const bool16 range = RangeModifier(event);
        const bool16 asPageItems = DragsPageItems(object, x);
        controller->ClearImageSprites();

        if (wasSelected && IsStartingDrag(event)) {
            // Adds the row instead of replacing the selection. The plain click below would reduce
            // several selected rows to one before they could be dragged.
            model->SelectRow(row, kTrue);
            SelectAllColumns(model);
            controller->ForceRedraw(nullptr, kTrue);
            return DragSelectedRows(event, asPageItems);
        }
        ReenableColumns(model, controller);
        if (object->GetRowType() != TBTableRow::kPlainRow) {
            // Opening and closing redraws every row in full.
            if (renderer) renderer->fScrollRedraw = 0;
            // A press on a group row beside its twisty is not taken here and goes on to select the
            // row like any other.
            if (HandleTwistyClick(event, row)) return kTrue;
        }
        if (!add && !range) {
            // The second argument of SelectRow tells whether the other rows stay selected: kFalse
            // replaces the selection, kTrue adds to it.
            model->SelectRow(row, kFalse);
            SelectAllColumns(model);
        } else if (range && !add) {
            // With rows 3 to 5 selected, a click on row 8 adds 5 to 8 and a click on row 1 adds 1
            // to 3. A click between the ends keeps first and last, which fills gaps: rows 3 and 5
            // with a click on 4 become 3 to 5.
            int32 lo = first;
            int32 hi = last;
            if (last < row) {
                lo = last;
                hi = row;
            } else if (row < first) {
                lo = row;
                hi = first;
            }
            for (int32 r = lo; r <= hi; ++r) model->SelectRow(r, kTrue);
            // An add click turns a row off only if it was selected across all columns. A row
            // selected in some columns is completed instead. Add together with range also ends up
            // in these last two cases.
            SelectAllColumns(model);
        } else if (wasSelected && allColumns) {
            model->DeselectRow(row);
        } else {
            model->SelectRow(row, kTrue);
            SelectAllColumns(model);
        }
        controller->ForceRedraw(nullptr, kTrue);
        model->FinaliseSelection();
        // The drag starter follows the mouse and decides whether the press becomes a drag.
        return DragSelectedRows(event, asPageItems);
    }
    // Tested before the column itself, so where both would match, the press resizes rather than
    // sorts or moves.
    if (hit(Controller::kTBUIHitHeaderDivider)) {
        ReenableColumns(model, controller);
        TrackColumnBorder(event);
        return kTrue;
    }
    if (hit(Controller::kTBUIHitHeaderColumn)) {
        // The second hit test below writes to index again, so the pressed column is kept apart for
        // SortByColumn.
        const int32 column = index;
        // A click that did not become a column move sorts, when released on the header.
        const PMPoint released = GetGlobalMouseLocation();
        if (!HandleHeaderClick(event) &&
            controller->HitTestGlobal(released, Controller::kTBUIHitHeaderColumn, &index) &&
            !AlternateModifier(event) && !RangeModifier(event)) {
            ReenableColumns(model, controller);
            SortByColumn(event, column);
        }
        return kTrue;
    }
    if (hit(Controller::kTBUIHitGroupPath)) {
        ReenableColumns(model, controller);
        return kTrue;
    }
    if (hit(Controller::kTBUIHitConfigurationTab)) {
        // An index of -1 means the press met the zone but no tab; it is swallowed without any
        // change.
        if (index != -1) {
            HandleHeaderButtonClick(event);
            ReenableColumns(model, controller);
        }
        return kTrue;
    }
    if (hit(Controller::kTBUIHitComponentResize)) {
        ReenableColumns(model, controller);
        TrackComponentBorder(event);
        return kTrue;
    }
    // In any other selection mode cell presses do nothing, while the gutter and header zones above
    // keep working.
    if (model->GetSelectionMode() != 0) return kTrue;
    ReenableColumns(model, controller);
    // A table whose row gutter is narrower than a twisty draws its twisties in the cells: a
    // press on one still opens or closes its group.
    if (int32 rowOffset = 0, x = 0; GetRowAndXAtEvent(event, rowOffset, x) && x <= kTwistyWidth) {
        const int32 row = rowOffset + model->GetViewTopRow();
        TBTableRow* object = model->GetRow(row);
        if (object && object->GetRowType() == TBTableRow::kTwistableRow) {
            controller->ClearImageSprites();
            if (renderer) renderer->fScrollRedraw = 0;
            if (HandleTwistyClick(event, row)) return kTrue;
        }
    }
    // Cell controls get the press first; only one they decline starts a marquee.
    if (!HandleCellControlClick(event)) TrackMarqueeSelection(event, AddModifier(event), RangeModifier(event), kTrue);
    return kTrue;
}

// Returns true only when the press was on a twisty and has been dealt with; after false the caller
// treats it as an ordinary press. The alternate modifier extends the action to the groups below,
// and alternate with range applies it to the whole parent.
bool16 TBUITableCellEventHandler::HandleTwistyClick(IEvent* event, int32 row)
{
    if (!IsInDataSourcePanel() || !event) return kFalse;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryModel(this));
    if (!view || !controller || !model) return kFalse;
    const PMPoint window = EventToWindowPoint(event->GlobalWhere());
    if (ToDouble(window.X() - view->GetBBox().Left()) > kTwistyWidth) return kFalse;
    TBTableRow* object = model->GetRow(row);
    if (!object || object->GetRowType() != TBTableRow::kTwistableRow) return kFalse;
    auto* twistable = static_cast<TBTwistableTableRow*>(object);

    const bool16 alternate = AlternateModifier(event);
    const bool16 both = alternate && RangeModifier(event);
    const int32 state = twistable->GetExpanded();
    if (!both) {
        if (state == TBTwistableTableRow::kExpanded)
            model->Collapse(twistable, alternate);
        else if (state == TBTwistableTableRow::kCollapsed)
            model->Expand(twistable, alternate);
        else
            twistable->ConvertSnapExpandedToExpanded();
    } else {
        // Remembers how far below the top visible row the group stands. At index 12 with top row
        // 10 that is 2; if the row moves to index 6, the table is scrolled to row 4.
        const int32 offset = model->IndexOfRow(twistable) - model->GetViewTopRow();
        TBTwistableTableRow* parent = twistable->GetParent();
        // Held: closing the parent may take the row out of the table.
        twistable->AddRef();
        if (state == TBTwistableTableRow::kExpanded)
            model->Collapse(parent, kTrue);
        else if (state == TBTwistableTableRow::kCollapsed)
            ExpandSubtree(model, parent);
        else
            twistable->ConvertSnapExpandedToExpanded();
        const int32 now = model->IndexOfRow(twistable);
        // Released only after IndexOfRow, the last use of the row; from here on twistable may be
        // gone.
        twistable->Release();
        // The number of rows has changed, so the bars are brought up to date before the scroll.
        // The target is clamped, since index 1 with offset 2 would ask for row -1.
        controller->UpdateScrollBars();
        // The row keeps its height on screen.
        controller->ScrollToRow(std::max<int32>(0, now - offset));
    }
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    InterfacePtr<ITBDSVCache> cache(utils, IID_ITBDSVCACHE);
    // The cache is queried from utils, so having it also means utils can be used below.
    if (!cache) return kFalse;
    // Done before the redraw, so that the redraw already shows the resulting fields.
    utils->HidePlaceHolderOnlyFields();
    controller->ForceRedraw(nullptr, kTrue);
    utils->Cache();
    return kTrue;
}

bool16 TBUITableCellEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFalse;
    // Any wheel movement closes an open image preview, even one that scrolls nothing.
    controller->RemoveImageSprites();
    controller->StampActivation();
    // Both flags are static, so a press tracked in one table holds back the wheel in every table
    // of this class. The turn is reported as handled and is not scrolled later.
    if (fClickInProgress != 0 || fFlushingEvents != 0) return kTrue;
    if (!event) return kFalse;

    ScrollTableByWheel(controller, event, Controller::kHorizontalScrollBarID, Controller::kVerticalScrollBarID);
    return kTrue;
}

// Neither pointer is checked here: callers must pass a controller and an event. Positive deltas
// scroll left and up, negative ones right and down.
bool16 ScrollTableByWheel(ITBUITableController* controller, IEvent* event, const WidgetID& hBar, const WidgetID& vBar)
{
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    // Line counts are used only when the precise delta is zero both ways. Lines of (-1, 2) become
    // (-16, 2): 16 steps right and 2 up.
    if (delta.X() == PMReal(0) && delta.Y() == PMReal(0)) {
        const PMPoint lines = event->GetWheelDelta(IEvent::kWheelLines);
        delta = PMPoint(lines.X() * kLineStepsAcross, lines.Y());
    }
    // Truncated toward zero: a movement below one step scrolls nothing.
    int32 h = static_cast<int32>(delta.X().GetValue());
    int32 v = static_cast<int32>(delta.Y().GetValue());
    const int32 vertical = v;
    bool16 moved = kFalse;
    if (h != 0) {
        // ScrollBy takes both amounts by pointer and may write to them, so it gets copies and the
        // other axis is filled with a scratch value.
        int32 scratch = v;
        int32 amount = h > 0 ? h : -h;
        const int32 direction = h > 0 ? Controller::kLeft : Controller::kRight;
        moved = controller->ScrollBy(direction, &amount, &scratch, hBar, vBar, kFalse) || moved;
    }
    // The vertical step takes the wheel's own amount, whatever the horizontal step did.
    if (vertical != 0) {
        int32 scratch = h;
        int32 amount = vertical > 0 ? vertical : -vertical;
        const int32 direction = vertical > 0 ? Controller::kUp : Controller::kDown;
        // The call stands left of the || on purpose: with moved first, a successful horizontal
        // step would skip the vertical one.
        moved = controller->ScrollBy(direction, &scratch, &amount, hBar, vBar, kFalse) || moved;
    }
    if (moved) controller->ForceRedraw(nullptr, kTrue);
    return moved;
}

REGISTER_IMPLEMENTATION(TBUITableCellEventHandler, kTBUITableCellEventHandlerImpl)
