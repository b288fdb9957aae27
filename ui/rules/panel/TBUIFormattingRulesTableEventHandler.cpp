/*
 * Turns mouse events on the rules table and the rule set table into selection, expansion,
 * dragging, scrolling and a context menu. Both kinds of left click go through HandleClick, which
 * clears the other table, finds the row under the point, then toggles a rule set or selects and
 * possibly drags. The selection lives in each table's model, and the controller has to redraw
 * after each change to it. Tell comes last, so observers of the table's subject see the finished
 * state.
 */
#include "TBUIFormattingRulesTableEventHandler.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBUIDragState.h"
#include "ITBUITableController.h"
#include "TBRefCountedList.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIFormattingRulesPanelObserver.h"
#include "TBUIID.h"
#include "TBUIRuleDragContext.h"
#include "actions/IMenuManager.h"
#include "drawing/DragDropTypes.h"
#include "drawing/IFlavorHolder.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/MouseTracking.h"
#include "user/ModifierKeys.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIFormattingRulesTableEventHandler, kTBUIFormattingRulesTableEventHandlerImpl)

namespace {

// Both messages go out under the same protocol, so an observer tells a click from a double-click
// by these values alone.
constexpr MessageID kRulesTableClickMessage{0x8cc71};
constexpr MessageID kRulesTableDoubleClickMessage{0x8cc72};
// What a drag of each table offers: formatting rules, a rule set.
constexpr PMFlavor kRulesTableRuleFlavor = MakeFlavor("TBRf");
constexpr PMFlavor kRulesTableRuleSetFlavor = MakeFlavor("TBRs");
constexpr const char* kRulesTableContextMenu = "TBUIRightClickFRPanelMenu";
// A click this close to the rule set table's left edge is on the row's twisty.
constexpr int32 kRulesTableTwistyWidth = 20;

// Rounds down rather than toward zero: -0.5 becomes -1, where a plain cast would give 0 and move a
// point just outside the table onto its edge.
int32 RulesTableWhole(const PMReal& value)
{
    return static_cast<int32>(std::floor(ToDouble(value)));
}

// The table of `id` in the panel that holds `table`: the nearest enclosing widget that finds
// it, nil when none does.
IControlView* RulesTableFindSibling(const IPMUnknown* table, const WidgetID& id)
{
    InterfacePtr<IControlView> own(table, IID_ICONTROLVIEW);
    if (own && own->GetWidgetID() == id) return own.get();
    InterfacePtr<IWidgetParent> parent(table, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> panel(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    // Climbs one enclosing panel at a time, each step starting from the parent of the panel just
    // searched, and ends when no further parent has panel data.
    while (panel) {
        if (IControlView* found = panel->FindWidget(id, 9999)) return found;
        InterfacePtr<IWidgetParent> up(panel, IID_IWIDGETPARENT);
        panel.reset(up ? static_cast<IPanelControlData*>(up->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    }
    return nullptr;
}

IDocument* RulesTableQueryFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return layout ? layout->QueryFrontDocument() : nullptr;
}

}  // namespace

// The press counts as handled even when HandleClick gives up early, for example with no document
// open.
bool16 TBUIFormattingRulesTableEventHandler::LButtonDn(IEvent* event)
{
    HandleClick(event, kFalse);
    return kTrue;
}

bool16 TBUIFormattingRulesTableEventHandler::ButtonDblClk(IEvent* event)
{
    HandleClick(event, kTrue);
    return kTrue;
}

void TBUIFormattingRulesTableEventHandler::Tell(bool16 doubleClick)
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject)
        subject->Change(doubleClick ? kRulesTableDoubleClickMessage : kRulesTableClickMessage, IID_ITBUITABLECLICK,
                        this);
}

// The order matters on the early exits: the other table is cleared before the document is looked
// up, so with no document its selection still goes, but nothing is selected here and nothing is
// told.
void TBUIFormattingRulesTableEventHandler::HandleClick(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view || !event) return;
    // Any table that is not the rules table is treated as the rule set table.
    const bool16 isRulesTable = view->GetWidgetID() == kTBUIRulesPanelRulesTableWidgetID ? kTrue : kFalse;
    // The two tables never keep a selection at the same time.
    IControlView* other =
        RulesTableFindSibling(this, isRulesTable ? kTBUIRulesPanelRuleSetTableWidgetID : kTBUIRulesPanelRulesTableWidgetID);
    if (other && other != view.get()) {
        InterfacePtr<ITBTableController> otherModel(other, IID_ITBTABLECONTROLLER);
        if (otherModel) otherModel->SetSelectedRows(ITBTableController::RowList());
        InterfacePtr<ITBUITableController> otherController(other, IID_ITBUITABLECONTROLLER);
        if (otherController) otherController->ForceRedraw(nullptr, kTrue);
    }
    InterfacePtr<IDocument> document(RulesTableQueryFrontDocument());
    if (!document) return;

    InterfacePtr<IFlavorHolder> rulesFlavor(RulesTableFindSibling(this, kTBUIRulesPanelRulesTableWidgetID),
                                            IID_IFLAVORHOLDER);
    InterfacePtr<IFlavorHolder> setsFlavor(RulesTableFindSibling(this, kTBUIRulesPanelRuleSetTableWidgetID),
                                           IID_IFLAVORHOLDER);
    if (!rulesFlavor || !setsFlavor) return;
    // Both tables get their flavor on each click that comes this far, whichever one was hit;
    // DragSelection sets this table's again from the row actually dragged.
    setsFlavor->SetDragFlavor(kRulesTableRuleSetFlavor, 0);
    rulesFlavor->SetDragFlavor(kRulesTableRuleFlavor, 0);

    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (!model || !controller || !subject || !rules) return;
    const PMPoint where = controller->GetEventLocation(view, event);
    const int32 x = RulesTableWhole(where.X());
    const int32 y = RulesTableWhole(where.Y());
    // A point in the header selects nothing but is still told, as a single click even for a
    // double-click. The second test keeps the division below from dividing by zero.
    if (y <= model->GetHeaderHeight() || model->GetCellHeight() <= 0) {
        Tell(kFalse);
        return;
    }
    // With a header of 20, cells of 18 and row 3 at the top of the view, y = 60 gives (60 - 20) /
    // 18 = 2, plus 3, so row 5.
    const int32 index = (y - model->GetHeaderHeight()) / model->GetCellHeight() + model->GetViewTopRow();
    auto* row = TBUIFormattingRulesGenericRow::From(model->GetRow(index));
    // Below the last row only the other table's selection went.
    if (!row) return;

    // The row kind is tested first because it is what makes the cast to a rule set row valid. On
    // such a row x = 19 toggles and x = 20 selects; a toggle leaves this table's selection alone.
    if (row->fRowKind == TBUIFormattingRulesGenericRow::kRuleSetRow && x < kRulesTableTwistyWidth) {
        ToggleRuleSet(model, static_cast<TBUIFormattingRulesRuleSetRow*>(row), index);
        controller->ForceRedraw(nullptr, kTrue);
        // Each click of a double-click on the twisty is a toggle of its own.
        Tell(kFalse);
        return;
    }

    bool16 dragDecided = kFalse;
    SelectOnClick(event, model, index, dragDecided);
    // Redrawn before the drag test, so the new selection is on screen while the button is still
    // down.
    controller->ForceRedraw(nullptr, kTrue);
    bool16 dragged = kFalse;
    bool16 patient = kFalse;
    // When SelectOnClick has already seen the drag begin, the same press is not tested a second
    // time.
    if (dragDecided || IsUserStartingDrag(event, patient)) {
        // Without the widget's drag handler no drag runs, and nothing is told.
        InterfacePtr<IEventHandler> starter(this, IID_ITBUIDRAGSTARTER);
        if (!starter) return;
        dragged = DragSelection(event, model);
    }
    // A double-click that turned into a drag is told as a single click, so it does not also act as
    // a double-click.
    Tell(doubleClick && !dragged ? kTrue : kFalse);
}

// The flag is flipped first and then decides the branch, so fExpanded and the rows below the set
// change together.
void TBUIFormattingRulesTableEventHandler::ToggleRuleSet(ITBTableController* model, TBUIFormattingRulesRuleSetRow* set,
                                                        int32 index) const
{
    set->fExpanded = set->fExpanded ? kFalse : kTrue;
    if (set->fExpanded) {
        InterfacePtr<IDocument> document(RulesTableQueryFrontDocument());
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        // Every name of the set gets its row, as a rebuild gives it: one no rule has shows as
        // a snippet rule, and the collapse below finds exactly these rows again.
        int32 at = index + 1;
        // The rows keep the order of the set's names: a set at row 4 with three names fills rows
        // 5, 6 and 7.
        for (const WideString& name : set->fRuleNames) {
            auto* child = new TBUIFormattingRulesRuleInSetRow(set->fName, name);
            InterfacePtr<ITBRuleData> rule(rules ? rules->QueryRuleByName(PMString(name), nullptr, nullptr) : nullptr);
            child->fRuleType = rule ? static_cast<int32>(rule->GetType()) : 0;
            model->Insert(at++, child);
        }
    } else {
        // Only this set's own rows go, whatever the set's list holds now.
        for (;;) {
            auto* below = TBUIFormattingRulesGenericRow::From(model->GetRow(index + 1));
            if (!below || below->fRowKind != TBUIFormattingRulesGenericRow::kRuleInSetRow ||
                static_cast<TBUIFormattingRulesRuleInSetRow*>(below)->fRuleSetName != set->fName)
                break;
            model->Delete(index + 1);
        }
    }
    // Adding or removing rows can change which row is last, and the renderer draws that row's line
    // in another colour.
    TBUIFormattingRulesPanelObserver::MarkLastRow(model);
}

void TBUIFormattingRulesTableEventHandler::SelectOnClick(IEvent* event, ITBTableController* model, int32 index,
                                                        bool16& dragDecided) const
{
    // Alt is tested before shift, so with both held the click extends the range.
    const uint32 keys = event->GetModifiers();
    if (keys & ModifierKeys::kOptionAlt) {
        int32 first = -1;
        int32 last = -1;
        TBRefCountedList<TBTableRow> selected;
        model->GetSelectedRows(selected, &first, &last, -1);
        int32 from = first;
        int32 to = last;
        // The range runs from the nearer end of the selection to the clicked row: with rows 2 to 4
        // selected, a click on 7 covers 4 to 7 and a click on 1 covers 1 to 2. A click inside, on
        // 3, covers 2 to 4 and so fills any gaps.
        if (index > last) {
            from = last;
            to = index;
        } else if (index < first) {
            from = index;
            to = first;
        }
        // A start of -1, the initial value when there is no selection to extend, is raised to 0,
        // so the range then begins at the first row.
        for (int32 i = from < 0 ? 0 : from; i <= to; ++i) model->SelectRow(i, 1);
        return;
    }
    // The row is used without a nil test because HandleClick calls this only for an index at which
    // it has found a row.
    TBTableRow* row = model->GetRow(index);
    // A shift click leaves dragDecided unset, so HandleClick tests for a drag itself. If the click
    // has just deselected the only selected row, DragSelection finds nothing to drag.
    if (keys & ModifierKeys::kShift) {
        row->SetSelected(row->IsSelected() ? 0 : 1);
        return;
    }
    bool16 patient = kFalse;
    // A press on a selected row that moves drags the whole selection.
    if (row->IsSelected() && IsUserStartingDrag(event, patient)) {
        dragDecided = kTrue;
        return;
    }
    // Reached also when a selected row is pressed without moving. Selecting before the drag test
    // would reduce a selection of several rows to this one before it could be dragged.
    model->SelectRow(index, 0);
}

bool16 TBUIFormattingRulesTableEventHandler::DragSelection(IEvent* event, ITBTableController* model) const
{
    TBRefCountedList<TBTableRow> selected;
    model->GetSelectedRows(selected, nullptr, nullptr, -1);
    if (selected.Length() == 0) return kFalse;
    // The first selected row alone decides the flavor and the rule data, however many rows are
    // selected.
    auto* first = TBUIFormattingRulesGenericRow::From(selected.GetAt(0));
    InterfacePtr<IFlavorHolder> flavor(this, IID_IFLAVORHOLDER);
    if (!first || !flavor) return kFalse;
    InterfacePtr<ITBRuleData> rule;
    // For a rule set the rule pointer stays nil, which is how the drag context marks that a set is
    // being dragged.
    if (first->fRowKind == TBUIFormattingRulesGenericRow::kRuleSetRow) {
        flavor->SetDragFlavor(kRulesTableRuleSetFlavor, 0);
    } else {
        InterfacePtr<IDocument> document(RulesTableQueryFrontDocument());
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        if (rules) rule.reset(rules->QueryRuleByName(PMString(first->fName), nullptr, nullptr));
        flavor->SetDragFlavor(kRulesTableRuleFlavor, 0);
    }
    InterfacePtr<IEventHandler> starter(this, IID_ITBUIDRAGSTARTER);
    if (!starter) return kFalse;
    // The code and the dragged rule hold for the drag loop only, also when it fails.
    const TBUIRuleDragContext context(rule.get());
    // Declared after the context, so it ends first: the drag source is given up before the rule
    // data is released.
    const TBUIDragSourceScope code(ITBUIDragState::kDragRows);
    starter->LButtonDn(event);
    // Tells only that the drag handler was run, not that anything was dropped.
    return kTrue;
}

bool16 TBUIFormattingRulesTableEventHandler::RButtonDn(IEvent* event)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    // The selection stays: the menu's actions find the row under the point themselves.
    if (menus && event)
        menus->PopUpMenu(PMString(kRulesTableContextMenu, PMString::kDontTranslateDuringCall), event->GlobalWhere(),
                         this);
    return kTrue;
}

bool16 TBUIFormattingRulesTableEventHandler::MouseWheel(IEvent* event)
{
    InterfacePtr<ITBTableController> model(this, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    // This is the one exit that leaves the wheel event unhandled; a turn too small to scroll still
    // counts as handled.
    if (!model || !controller || !event) return kFalse;
    PMPoint delta = event->GetWheelDelta(IEvent::kWheelLines);
    // The precise delta is read only when the line delta is zero in both directions.
    if (delta.X() == PMReal(0) && delta.Y() == PMReal(0)) delta = event->GetWheelDelta(IEvent::kWheelPrecise);
    // A sideways turn scrolls nothing: the tables are one column wide.
    int32 dy = static_cast<int32>(delta.Y().GetValue());
    // The cast above drops fractions, so a delta of 0.6 ends here, while -1.8 goes on as -1.
    if (dy == 0) return kTrue;
    // The model's primary class ID is compared with the rules table's widget ID to pick the scroll
    // bar; any other value gets the rule set table's bar.
    const WidgetID bar = model->GetPrimaryClassID() == static_cast<int32>(kTBUIRulesPanelRulesTableWidgetID.Get())
                             ? kTBUIRulesPanelRulesScrollBarWidgetID
                             : kTBUIRulesPanelRuleSetScrollBarWidgetID;
    int32 dx = 0;
    // The sign moves into the direction and dy becomes a plain distance: -3 is passed on as kDown
    // with 3.
    const int32 direction = dy > 0 ? ITBUITableController::kUp : ITBUITableController::kDown;
    if (dy < 0) dy = -dy;
    if (controller->ScrollBy(direction, &dx, &dy, kInvalidWidgetID, bar, kFalse))
        controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}
