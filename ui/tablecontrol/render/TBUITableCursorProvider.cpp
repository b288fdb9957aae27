/*
 * Answers each cursor question in stages, and the first stage that matches wins. The controller's
 * hit tests look for a header divider, then a component's resize edge, then a header column. Only
 * for a column does the answer depend on the view's sorting, found through the column's field
 * definition. The panel leads to the view and the project that supply these lists.
 */
#include "TBUITableCursorProvider.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVSortOptions.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/ModifierKeys.h"

REGISTER_IMPLEMENTATION(TBUITableCursorProvider, kTBUITableCursorProviderImpl)

CursorSpec TBUITableCursorProvider::GetCursor(IPMUnknown*, const PMPoint& global, uint32 modifiers)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    if (!controller || !panel) return kDefaultCursor;
    const UIDRef view = panel->GetDSVUIDRef();
    // Columns and sort options both hang on the view, so without a valid one there is nothing to
    // test against.
    if (view.GetUID() == kInvalidUID) return kDefaultCursor;
    InterfacePtr<ITBDSVSortOptions> sorting(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBProject> project(panel->QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!sorting || !columns || !definitions) return kDefaultCursor;

    int32 index = -1;
    if (controller->HitTestGlobal(global, ITBUITableController::kTBUIHitHeaderDivider, &index)) {
        if (index >= 0) return kResizeCursor;
        // A press there with the add modifier fixes columns, as dragging the divider does.
        const bool add = (modifiers & ModifierKeys::kCommand) != 0 || IsCommandKeyPressed();
        // When the modifier is up or columns are already fixed, control goes on to the tests below
        // instead of settling for the default here.
        if (index == -1 && add && columns->GetHeaderCount() == 0) return kResizeCursor;
    }
    if (controller->HitTestGlobal(global, ITBUITableController::kTBUIHitComponentResize, &index)) return kResizeCursor;
    if (!controller->HitTestGlobal(global, ITBUITableController::kTBUIHitHeaderColumn, &index)) return kDefaultCursor;
    const ITBDSVFieldView* column = columns->GetNthVisible(index);
    const ITBFieldDefinition* definition = column ? definitions->GetByName(column->GetName()) : nullptr;
    if (!definition) return kDefaultCursor;
    // Criteria name a field by its logical position, not by the visible index of the hit. A field
    // at logical position 4 shown as the second column is hit as index 1 but matches the criterion
    // whose fIndex is 4.
    const int32 position = definition->GetLogicalPosition();
    // The first criterion of the field decides.
    for (const ITBDSVSortOptions::SortCriteria& criterion : sorting->GetCriteriaList())
        if (criterion.fIndex == position)
            return criterion.fAscending ? kSortedAscendingCursor : kSortedDescendingCursor;
    return kDefaultCursor;
}
