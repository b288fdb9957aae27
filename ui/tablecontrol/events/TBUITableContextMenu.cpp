// The right click of a data source panel's table: the selection follows what was clicked,
// the panel's menu context learns what the menu is about, and the panel menu pops up. Column
// marks made for the menu are gone once it has closed, whatever was chosen.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBUITableController.h"
#include "TBTableRow.h"
#include "TBUITableCellEventHandler.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"

#include <algorithm>
#include <cmath>

namespace {

using Controller = ITBUITableController;

// The name of the one menu every kind of click in the data source panel pops up; the kinds differ
// in the menu context filled in before it, not in the name.
constexpr const char* kTBUIPanelContextMenu = "TBUIRightClickPanelMenu";

// A missing session or application yields an empty pointer here, which showMenu tests, so without
// a menu manager the selection still changes and only the menu stays away.
InterfacePtr<IMenuManager> QueryContextMenus()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IMenuManager>(application, IID_IMENUMANAGER);
}

// The definitions of the marked columns but `except`, in column order.
K2Vector<ITBFieldDefinition*> MarkedColumnDefinitions(ITBTableController* model, ITBDSVFieldViewList* views,
                                                      ITBFieldDefinitionList* definitions,
                                                      const ITBFieldDefinition* except)
{
    // A column counts as marked when its enabled flag is down. With columns 1 and 3 marked and the
    // definition of column 3 passed as `except`, the result holds column 1's definition alone.
    // Columns without a visible view or a known definition are passed over.
    K2Vector<ITBFieldDefinition*> marked;
    for (int32 i = 0; i < model->GetNumberOfColumns(); ++i) {
        if (model->GetColumnEnabled(i)) continue;
        ITBDSVFieldView* view = views->GetNthVisible(static_cast<uint32>(i));
        ITBFieldDefinition* definition = view ? definitions->GetByName(view->GetName()) : nullptr;
        if (definition && definition != except) marked.push_back(definition);
    }
    return marked;
}

}  // namespace

// The zones are tested in a fixed order: configuration tab, column header, row header, and last
// the cells, which are found by arithmetic and not by a hit test. Each branch first brings
// selection and context up to date, then shows the menu, because the menu is about whatever the
// context holds when it opens.
bool16 TBUITableCellEventHandler::RButtonDn(IEvent* event)
{
    // While FlushPendingEvents runs, a press is answered as handled and changes nothing.
    if (fFlushingEvents) return kTrue;
    CacheTableMetrics();
    // Outside a data source panel there is no menu: the click only selects its cell.
    if (!IsInDataSourcePanel()) {
        SelectCellAtEvent(event);
        return kTrue;
    }
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    if (!access || !event) return kFalse;
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (controller) controller->StampActivation();
    InterfacePtr<ITBTableController> model(access->QueryTableController());
    if (!model || !controller) return kFalse;
    InterfacePtr<ITBUIRightMouseMenuContext> context(this, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    if (!context) return kFalse;
    // The context outlasts a single click, so it is emptied before anything is filled in. A branch
    // that sets no record or field then leaves none behind from an earlier click.
    context->Reset();
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBDSVFieldViewList> views(panel ? panel->QueryDSVFieldViewList() : nullptr);
    if (!project || !definitions || !views) return kFalse;
    context->SetViewRef(panel->GetDSVUIDRef());
    context->SetProject(project);
    context->SetFieldDefinitionList(definitions);
    // The tab and row header branches never set a definition, so their menu opens with nil here;
    // the header and cell branches replace it.
    context->SetFieldDefinition(nullptr);
    context->RefreshTabularSelections();

    InterfacePtr<IMenuManager> menus = QueryContextMenus();
    // Taken once, so that the hit tests, the cell arithmetic and the menu position all use the
    // same point.
    const PMPoint global = event->GlobalWhere();
    auto showMenu = [&] {
        if (menus) menus->PopUpMenu(PMString(kTBUIPanelContextMenu, PMString::kDontTranslateDuringCall), global, this);
    };
    // Redraws only when the reset reports that there were marks to take away.
    auto clearMarks = [&] {
        if (model->ResetAllColumnEnabled()) controller->ForceRedraw(nullptr, kTrue);
    };
    int32 index = -1;
    // The index goes back to -1 before each test, so a zone that reports no index cannot be read
    // with one left from the zone before.
    auto hit = [&](int32 zone) {
        index = -1;
        return controller->HitTestGlobal(global, zone, &index);
    };

    if (hit(Controller::kTBUIHitConfigurationTab)) {
        context->SetMenuKind(ITBUIRightMouseMenuContext::kHeaderButton);
        PMString name;
        if (index != -1) {
            controller->GetConfigurationTabName(index, name);
            // The tab is drawn hot while its menu is open; setting -1 after showMenu takes the
            // highlight off again, also when no tab index was found.
            controller->SetConfigurationTabHotIndex(index);
            controller->ForceRedraw(nullptr, kTrue);
        }
        context->SetMenuText(name);
        showMenu();
        controller->SetConfigurationTabHotIndex(-1);
        controller->ForceRedraw(nullptr, kTrue);
        return kTrue;
    }

    if (hit(Controller::kTBUIHitHeaderColumn)) {
        const int32 column = index;
        ITBDSVFieldView* fieldView = column >= 0 ? views->GetNthVisible(static_cast<uint32>(column)) : nullptr;
        ITBFieldDefinition* definition = fieldView ? definitions->GetByName(fieldView->GetName()) : nullptr;
        if (!definition) return kFalse;
        context->SetFieldDefinition(definition);
        // The first plain row is selected with `add` down, which replaces the old row selection,
        // and the later ones join it. With row 0 not plain and rows 1 and 2 plain, the calls are
        // SelectRow(1, kFalse) and SelectRow(2, kTrue). Without a plain row no call is made and
        // the rows stay as they were.
        bool16 add = kFalse;
        for (int32 i = 0; i < model->GetNumberOfRows(); ++i) {
            const TBTableRow* row = model->GetRow(i);
            if (!row || row->GetRowType() != TBTableRow::kPlainRow) continue;
            model->SelectRow(i, add);
            add = kTrue;
        }
        // A plain click on an unmarked column starts the marks afresh; a range click, or one
        // on a column already marked, adds to them.
        if (!event->ShiftKeyDown() && model->GetColumnEnabled(column)) model->ResetAllColumnEnabled();
        model->SelectColumn(column, kFalse);
        model->SetColumnEnabled(column, kFalse);
        controller->ForceRedraw(nullptr, kTrue);
        // The clicked column's definition is left out of the list because the context already has
        // it from SetFieldDefinition.
        context->SetSelectedFieldDefinitions(MarkedColumnDefinitions(model, views, definitions, definition));
        showMenu();
        clearMarks();
        return kTrue;
    }

    if (hit(Controller::kTBUIHitRowHeader)) {
        int32 rowOffset = 0;
        int32 x = 0;
        if (GetRowAndXAtEvent(event, rowOffset, x) && fCellHeight > 0) {
            // The offset counts from the first visible row, while the model counts from the top of
            // the table, hence the sum.
            const int32 row = rowOffset + model->GetViewTopRow();
            const TBTableRow* object = model->GetRow(row);
            // A row already selected is left alone, so a right click inside a selection of several
            // rows does not shrink it to one.
            if (object && !object->IsSelected()) model->SelectRow(row, kFalse);
        }
        for (int32 c = 0; c < model->GetNumberOfColumns(); ++c) model->SelectColumn(c, kTrue);
        controller->ForceRedraw(nullptr, kTrue);
        showMenu();
        clearMarks();
        return kTrue;
    }

    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view) return kFalse;
    const PMPoint window = EventToWindowPoint(global);
    const PMRect box = view->GetBBox();
    // Rounded down and not towards zero: a point half a unit left of the box becomes -1, where a
    // plain cast would give 0 and put it inside.
    const int32 x = static_cast<int32>(std::floor(ToDouble(window.X() - box.Left())));
    // Taking off the header height makes y count from the top of the first visible row. With a row
    // height of 20 and a top row of 10, a y of 45 gives 45 / 20 + 10 = 12. A y of -5 has to be
    // caught by the y >= 0 test, since -5 / 20 is 0 and would pass for the top row.
    const int32 y = static_cast<int32>(std::floor(ToDouble(window.Y() - box.Top()))) - model->GetHeaderHeight();
    // Without a row height no row lies under the pointer.
    const int32 row = fCellHeight > 0 && y >= 0 ? y / fCellHeight + model->GetViewTopRow() : -1;
    int32 column = -1;
    int32 columnLeft = 0;
    controller->ColumnInfoFromXPosition(x, &column, &columnLeft);
    const TBTableRow* clicked = row >= 0 ? model->GetRow(row) : nullptr;
    const K2Vector<int32>& selectedColumns = model->GetSelectedColumns();
    // Both the row and the column must be selected for the selection to survive the click;
    // otherwise the marquee tracking makes a new one from this press.
    const bool inSelection = clicked && clicked->IsSelected() &&
                             std::find(selectedColumns.begin(), selectedColumns.end(), column) != selectedColumns.end();
    if (!inSelection) TrackMarqueeSelection(event, kFalse, kFalse, kFalse);

    ITBDSVFieldView* fieldView = column >= 0 ? views->GetNthVisible(static_cast<uint32>(column)) : nullptr;
    ITBFieldDefinition* definition = fieldView ? definitions->GetByName(fieldView->GetName()) : nullptr;
    if (!definition) return kFalse;
    context->SetFieldDefinition(definition);
    // Asked again: the selection may have put other rows in the table's place.
    TBTableRow* target = row >= 0 ? model->GetRow(row) : nullptr;
    // Only plain rows supply a record and a field. On another row the menu opens with the column's
    // definition alone. The field is found by the definition's logical position, not by the
    // visible column index used above.
    if (target && target->GetRowType() == TBTableRow::kPlainRow) {
        ITBRecord* record = target->GetRowRecord();
        ITBField* field = record ? record->GetFieldByIndex(definition->GetLogicalPosition()) : nullptr;
        if (!field) return kFalse;
        context->SetRecord(record);
        context->SetField(field);
    }
    showMenu();
    clearMarks();
    return kTrue;
}
