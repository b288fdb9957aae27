// The column header of a data source panel's table: resizing a column by its border (in the
// header or between the components of an opened field), hiding, dimming and sorting columns,
// the header buttons of saved views, and dragging the divider of the fixed columns. Widths,
// the number of fixed columns and the sort order are the view's and change through one
// undoable command each; the model only shows the change while the mouse is down.

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTableSprite.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "TBUISpriteKinds.h"
#include "TBUITableCellEventHandler.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"

#include <cmath>
#include <memory>

namespace {

using Controller = ITBUITableController;

// Sort levels a view keeps at most; a further one pushes out the first.
constexpr int32 kMostSortLevels = 20;
// Fixed columns may be at most this much wider than the row header and its margin.
constexpr int32 kMostFixedWidth = 2500;
constexpr int32 kFixedWidthMargin = 26;
// The divider's mark sits this far above the bottom of the header.
constexpr int32 kMarkAboveHeaderBottom = 20;

ITBTableController* QueryHeaderModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

int32 WholeUnits(const PMReal& value)
{
    return static_cast<int32>(std::floor(ToDouble(value)));
}

// The width of the fixed leading columns as the model has them now.
int32 FixedColumnsWidth(ITBTableController* model, int32 count)
{
    int32 width = 0;
    for (int32 i = 0; i < count; ++i) width += model->GetColumnWidth(i);
    return width;
}

// Gives the view's column the width a border drag ended on, as one undoable command. When
// the command cannot be made or fails, the view kept its width and the table shows it again.
bool16 CommitColumnWidth(ITBPanelUtils* panel, ITBTableController* model, ITBUITableController* controller,
                         int32 column, int32 startWidth, int32 width)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVDirtyFieldViewListCmd(panel->GetDSVUIDRef(), nullptr)
                                            : nullptr);
    InterfacePtr<ITBDSVFieldViewList> changed(command, IID_ITBDSVFIELDVIEWLIST);
    ITBDSVFieldView* target = changed ? changed->GetNthVisible(column) : nullptr;
    if (target) target->SetWidth(width);
    if (!target || commands->ProcessCommand(command) != kSuccess) {
        model->SetColumnWidth(column, startWidth);
        controller->ForceRedraw(nullptr, kTrue);
        return kFalse;
    }
    return kTrue;
}

}  // namespace

bool16 TBUITableCellEventHandler::TrackColumnBorder(IEvent* event)
{
    if (!event) return kFalse;
    if (event->CommandKeyDown() && TrackHeaderDivider(event)) return kTrue;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryHeaderModel(this));
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    if (!controller || !model || !views) return kFalse;
    int32 column = -1;
    if (!controller->HitTestGlobal(event->GlobalWhere(), Controller::kTBUIHitHeaderDivider, &column) || column < 0)
        return kFalse;
    ITBDSVFieldView* view = views->GetNthVisible(column);
    if (!view) return kFalse;
    const int32 startWidth = model->GetColumnWidth(column);
    // A click without a drag changes no width.
    if (!IsStartingDrag(event)) return kFalse;

    const int32 savedWidth = view->GetWidth();
    int32 width = savedWidth;
    const PMPoint anchor = EventToWindowPoint(event->GlobalWhere());
    PMPoint last = anchor;
    {
        const TrackingLoopScope loop;
        // The drag's start already moved the mouse: the first pass follows it.
        do {
            FlushPendingEvents();
            const PMPoint p = EventToWindowPoint(GetGlobalMouseLocation());
            if (p == last) continue;
            last = p;
            width = model->ResizeColumn(column, startWidth + WholeUnits(p.X()) - WholeUnits(anchor.X()));
            view->SetWidth(width);
            controller->ForceRedraw(nullptr, kTrue);
        } while (IsMouseButtonDown());
    }
    // The live column goes back; the view changes through the command alone.
    view->SetWidth(savedWidth);
    if (width == savedWidth) return kTrue;

    return CommitColumnWidth(panel, model, controller, column, startWidth, width);
}

bool16 TBUITableCellEventHandler::TrackComponentBorder(IEvent* event)
{
    if (!event) return kFalse;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryHeaderModel(this));
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    if (!controller || !model || !views) return kFalse;
    int32 column = -1;
    if (!controller->HitTestGlobal(event->GlobalWhere(), Controller::kTBUIHitComponentResize, &column) || column < 0)
        return kFalse;
    ITBDSVFieldView* view = views->GetNthVisible(column);
    if (!view) return kFalse;
    const int32 startWidth = model->GetColumnWidth(column);
    if (!IsStartingDrag(event)) return kFalse;

    const int32 savedWidth = view->GetWidth();
    int32 width = savedWidth;
    const PMPoint anchor = event->GlobalWhere();
    // No point yet: the first pass applies the width at once.
    PMPoint last(-1, -1);
    {
        const TrackingLoopScope loop;
        do {
            FlushPendingEvents();
            const PMPoint p = GetGlobalMouseLocation();
            if (p == last) continue;
            last = p;
            width = model->ResizeColumn(column, startWidth + WholeUnits(p.X()) - WholeUnits(anchor.X()));
            view->SetWidth(width);
            controller->ForceRedraw(nullptr, kTrue);
        } while (IsMouseButtonDown());
    }
    view->SetWidth(savedWidth);
    if (width == savedWidth) return kTrue;

    return CommitColumnWidth(panel, model, controller, column, startWidth, width);
}

bool16 TBUITableCellEventHandler::HandleHeaderClick(IEvent* event)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryHeaderModel(this));
    if (!controller || !model || !event) return kTrue;
    const bool16 range = event->ShiftKeyDown();
    const bool16 add = event->CommandKeyDown();

    if (range && add) {
        // Hides the column: never a fixed one, never the last visible one.
        InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
        InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
        InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
        InterfacePtr<ITBDSV> dsv(utils, IID_ITBDSV);
        if (!views || !dsv || views->CountVisible() < 2) return kTrue;
        int32 column = -1;
        if (!controller->HitTestGlobal(event->GlobalWhere(), Controller::kTBUIHitHeaderColumn, &column)) return kTrue;
        if (column < views->GetHeaderCount()) return kTrue;
        ITBDSVFieldView* view = views->GetNthVisible(column);
        if (!view) return kTrue;
        const PMString name = view->GetName();
        model->SetColumnEnabled(column, kFalse);
        controller->ForceRedraw(nullptr, kTrue);
        {
            const TrackingLoopScope loop;
            while (IsMouseButtonDown()) FlushPendingEvents();
        }
        model->SetColumnEnabled(column, kTrue);
        dsv->ShowHideField(name, kFalse, kTrue);
        return kTrue;
    }
    if (!range) {
        ReenableColumns(model, controller);
        return TrackColumnRelocation(event);
    }
    // The range modifier alone dims or re-enables the column; the next other click
    // re-enables them all.
    int32 column = -1;
    if (controller->HitTestGlobal(event->GlobalWhere(), Controller::kTBUIHitHeaderColumn, &column)) {
        model->SetColumnEnabled(column, model->GetColumnEnabled(column) ? kFalse : kTrue);
        InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
        InterfacePtr<ITBProjectUtils> projectUtils(panel ? panel->QueryProjectUtils() : nullptr);
        if (projectUtils) controller->ForceRedraw(nullptr, kTrue);
    }
    return kTrue;
}

void TBUITableCellEventHandler::SortByColumn(IEvent* event, int32 column)
{
    InterfacePtr<ITBTableController> model(QueryHeaderModel(this));
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    if (!model || !views || !utils || utils->IsLocked()) return;
    InterfacePtr<ITBDSVSortOptions> sortOptions(utils, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBProject> project(panel->QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!sortOptions || !definitions) return;
    ITBDSVFieldView* view = views->GetNthVisible(column);
    ITBFieldDefinition* field = view ? definitions->GetByName(view->GetName()) : nullptr;
    if (!field) return;
    const int32 position = field->GetLogicalPosition();
    const bool16 add = event && event->CommandKeyDown();

    K2Vector<ITBDSVSortOptions::SortCriteria> criteria = sortOptions->GetCriteriaList();
    int32 found = -1;
    for (int32 i = 0; i < criteria.Length() && found < 0; ++i)
        if (criteria[i].fIndex == position) found = i;
    if (found >= 0) {
        ITBDSVSortOptions::SortCriteria criterion = criteria[found];
        criterion.fAscending = criterion.fAscending ? kFalse : kTrue;
        if (!add) {
            criteria.clear();
            criteria.push_back(criterion);
        } else {
            criteria[found] = criterion;
        }
        // The third click on the last level takes it away.
        if (criteria.Length() > 0 && criteria[criteria.Length() - 1].fIndex == position &&
            criteria[criteria.Length() - 1].fAscending)
            criteria.erase(criteria.begin() + (criteria.Length() - 1));
    } else {
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fIndex = position;
        criterion.fAscending = kTrue;
        if (!add) criteria.clear();
        criteria.push_back(criterion);
        while (criteria.Length() > kMostSortLevels) criteria.erase(criteria.begin());
    }

    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVSetSortOptionsCmd(sortOptions, kTrue) : nullptr);
    InterfacePtr<ITBDSVSortOptions> changed(command, IID_ITBDSVSORTOPTIONS);
    if (!changed) return;
    changed->Clone(sortOptions);
    changed->SetCriteriaList(criteria);
    commands->ProcessCommand(command);
}

bool16 TBUITableCellEventHandler::HandleHeaderButtonClick(IEvent* event)
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryHeaderModel(this));
    if (!project || !utils || !controller || !model || !event) return kFalse;
    int32 index = -1;
    if (!controller->HitTestGlobal(event->GlobalWhere(), Controller::kTBUIHitConfigurationTab, &index) || index < 0)
        return kFalse;
    PMString name;
    if (!controller->GetConfigurationTabName(index, name)) return kFalse;
    const UIDRef view = panel->GetDSVUIDRef();
    // The saved view shown already.
    if (!name.empty() && project->CompareView(view, name)) return kFalse;

    int32 under = index;
    {
        const TrackingLoopScope loop;
        while (IsMouseButtonDown()) {
            FlushPendingEvents();
            under = -1;
            if (!controller->HitTestGlobal(GetGlobalMouseLocation(), Controller::kTBUIHitConfigurationTab, &under))
                under = -1;
            controller->SetConfigurationTabHotIndex(under == index ? index : -1);
            controller->ForceRedraw(nullptr, kTrue);
        }
    }
    controller->SetConfigurationTabHotIndex(-1);
    // Released elsewhere: nothing.
    if (under != index) {
        controller->ForceRedraw(nullptr, kTrue);
        return kFalse;
    }
    if (!name.empty()) {
        PMString message;
        project->ProcessLoadConfigurationCommand(view, name, message);
    } else if (Utils<ITBUIDialogs> dialogs; dialogs) {
        dialogs->ShowViewDialog(view, 0);
    }
    controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}

bool16 TBUITableCellEventHandler::TrackHeaderDivider(IEvent* event)
{
    InterfacePtr<ITBTableController> model(QueryHeaderModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!model || !controller || !event) return kFalse;
    const bool16 autoScroll = model->GetViewLeftPosition() == 0;
    InterfacePtr<IControlView> control(this, IID_ICONTROLVIEW);
    if (!control) return kFalse;
    int32 column = -1;
    if (!controller->HitTestGlobal(event->GlobalWhere(), Controller::kTBUIHitHeaderDivider, &column)) return kFalse;
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    if (!views) return kFalse;
    // Only the right border of the last fixed column is the divider (-1: the left border of
    // the first column, when none is fixed).
    if (column + 1 != views->GetHeaderCount()) return kFalse;
    if (!IsStartingDrag(event)) return kFalse;

    const PMPoint origin = control->GetContentToWindowTransform().Transform(PMPoint(0, 0));
    ITBTableSprite* made = NewHeaderRelocateSprite(model);
    std::unique_ptr<TBUISpriteRef> sprite(made ? new TBUISpriteRef(made) : nullptr);
    if (sprite) model->SetOverlaySprite(made, TBUISpriteKind::kColumnHeaderRelocate);
    int32 target = column;
    {
        const TrackingLoopScope loop;
        do {
            FlushPendingEvents();
            const PMPoint global = GetGlobalMouseLocation();
            const PMPoint p = EventToWindowPoint(global) - origin;
            bool16 scrolled = kFalse;
            if (autoScroll) {
                int32 h = 0;
                int32 v = 0;
                int32 directions = controller->GetAutoScrollDirections(p, &h, &v);
                // Across only: the divider lies in the header.
                directions &= ~(Controller::kUp | Controller::kDown);
                if (directions != 0)
                    scrolled = controller->ScrollBy(directions, &h, &v, Controller::kHorizontalScrollBarID,
                                                    Controller::kVerticalScrollBarID, kFalse);
            }
            int32 border = -1;
            if (controller->HitTestGlobal(global, Controller::kTBUIHitColumnDivider, &border)) target = border;
            // The mark sits on the chosen border above the header's bottom; none while scrolling.
            PMPoint mark(-1, -1);
            int32 x = 0;
            int32 width = 0;
            if (!scrolled && controller->ColumnInfoFromColumnNumber(target < 0 ? 0 : target, &x, &width) == 1) {
                const PMReal top = origin.Y() + model->GetHeaderHeight() - kMarkAboveHeaderBottom;
                mark = PMPoint(origin.X() + x + (target < 0 ? 0 : width), top);
            }
            if (sprite) MoveHeaderRelocateSprite(made, mark, PMPoint(p.X(), 0));
            controller->ForceRedraw(nullptr, kTrue);
        } while (IsMouseButtonDown());
    }
    model->RemoveSprites(TBUISpriteKind::kColumnHeaderRelocate);
    sprite.reset();

    const int32 count = target + 1;
    const int32 fixedWidth = FixedColumnsWidth(model, views->GetHeaderCount());
    // Fixed columns far wider than the table can show are left as they are; the count
    // dropped on the grabbed border is no change at all.
    if (fixedWidth - (model->GetLeftOffset() + kFixedWidthMargin) <= kMostFixedWidth &&
        count != views->GetHeaderCount()) {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(
            commands ? commands->QueryTBDSVDirtyFieldViewListCmd(panel->GetDSVUIDRef(), nullptr) : nullptr);
        InterfacePtr<ITBDSVFieldViewList> changed(command, IID_ITBDSVFIELDVIEWLIST);
        if (!changed) return kFalse;
        changed->SetHeaderCount(count);
        commands->ProcessCommand(command);
    }
    controller->ForceRedraw(nullptr, kTrue);
    return kTrue;
}
