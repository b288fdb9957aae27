/*
 * Holds the menu's table of entries, the dispatcher that turns a chosen action into work, and the
 * work on columns, grouping and placed markings. Perform switches on the action id and either
 * calls the view directly or passes the context to a method, with some pairs of actions sharing
 * one method through a bool. Nothing is kept between calls: a RightClickView gathers the panel's
 * interfaces anew from the context, and a method gives up quietly when a part it needs is missing.
 * The view, its options and its table hold the lasting state, so changes go through them, and a
 * Draw follows where rows or columns were touched directly.
 */
#include "TBUIRightClickMenuActions.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBUIDSVViewOptions.h"
#include "ITBUIDialogs.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBGroupRow.h"
#include "TBTableRow.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "drawing/StringUtils.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The view parts of the panel the menu was opened on.
struct RightClickView {
    // The context is used at once, so it must not be null. The parts are looked up again for every
    // action and live only as long as this object.
    explicit RightClickView(ITBUIRightMouseMenuContext* context)
        : fRef(context->GetViewRef())
    {
        // With no database behind the reference there is nothing to query, and the pointers below
        // stay nil. Callers therefore test a pointer, or the reference's database, before going
        // further.
        if (!fRef.GetDataBase()) return;
        fView = InterfacePtr<ITBDSV>(fRef, IID_ITBDSV);
        fUtils = InterfacePtr<ITBDSVUtils>(fRef, IID_ITBDSVUTILS);
        fFieldViews = InterfacePtr<ITBDSVFieldViewList>(fRef, IID_ITBDSVFIELDVIEWLIST);
        // The table controller is reached only through the view utilities, so a non-nil fTable
        // implies a non-nil fUtils and a usable fRef.
        if (fUtils) fTable = InterfacePtr<ITBTableController>(fUtils->QueryTableController());
    }
    UIDRef fRef;
    InterfacePtr<ITBDSV> fView;
    InterfacePtr<ITBDSVUtils> fUtils;
    InterfacePtr<ITBDSVFieldViewList> fFieldViews;
    InterfacePtr<ITBTableController> fTable;
};

// The first record below `row`, depth first through nested groups; nil when there is none.
ITBRecord* RightClickFirstRecordBelow(const TBTableRow* row)
{
    // Covers both a missing row passed in by a caller and a nil child met in the recursion.
    if (!row) return nullptr;
    if (ITBRecord* record = row->GetRowRecord()) return record;
    // This test must come before the cast below, which is unchecked: only a twistable row may be
    // treated as one with children.
    if (!row->IsTwistable()) return nullptr;
    const auto* group = static_cast<const TBTwistableTableRow*>(row);
    // An empty child does not end the search. With two nested groups, the first without records
    // and the second with three, the first call returns nil and the loop goes on to return the
    // first of the three.
    for (int32 i = 0; i < group->CountChildren(); ++i)
        if (ITBRecord* record = RightClickFirstRecordBelow(group->GetChild(i))) return record;
    return nullptr;
}

void RightClickHideIfHideable(ITBDSV* view, ITBFieldDefinition* definition)
{
    // Asks the view first, so a column it refuses to hide is left as it is; a null definition is
    // skipped, which lets callers pass list entries unchecked.
    if (definition && view->CanHideField(definition->GetName())) view->ShowHideField(definition->GetName(), kFalse, kTrue);
}

}  // namespace

const K2Vector<TBUIRightClickMenuActions::Entry>& TBUIRightClickMenuActions::Entries()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Positions rise down the table with gaps between the blocks, as from 70 to 110,
    // which leaves room to place an entry without renumbering the others. A new entry needs its
    // action in the enum and a case in Perform too.
    static const K2Vector<Entry> entries{
        {kFieldOptions, "0x53500kTBRightClickFieldOptionsMenuKey", 10},
        {kNewCustomField, "0x53500kTBRightClickNewCustomFieldMenuKey", 20},
        {kDuplicateCustomField, "0x53500kTBRightClickDuplicateCustomFieldMenuKey", 30},
        {kDeleteCustomField, "0x53500kTBRightClickDeleteCustomFieldMenuKey", 40},
        {kRebuildSelectedCustomFields, "0x53500kTBRightClickRebuildSelectedCustomFieldsMenuKey", 50},
        {kRebuildAllCustomFields, "0x53500kTBRightClickRebuildAllCustomFieldsMenuKey", 60},
        {kCopyFieldName, "0x53500kTBRightClickCopyFieldNameMenuKey", 70},
        {kHideColumns, "0x53500kTBRightClickHideColumnsMenuKey", 110},
        {kShowAllColumns, "0x53500kTBRightClickShowAllColumnsMenuKey", 120},
        {kHideEmptyColumns, "0x53500kTBRightClickHideEmptyColumnsMenuKey", 130},
        {kShowOutOfDateColumns, "0x53500kTBRightClickShowOutOfDateColumnsMenuKey", 140},
        {kShowOnlyFieldsWithErrors, "0x53500kTBRightClickShowOnlyFieldsWithErrorsMenuKey", 150},
        {kHideCustomFields, "0x53500kTBRightClickHideCustomFieldsMenuKey", 160},
        {kShowCustomFields, "0x53500kTBRightClickShowCustomFieldsMenuKey", 170},
        {kSelectColumn, "0x53500kTBRightClickSelectColumnMenuKey", 180},
        {kSortColumns, "0x53500kTBRightClickSortColumnsMenuKey", 190},
        {kSortColumnsByAppearance, "0x53500kTBRightClickSortColumnsByAppearanceMenuKey", 200},
        {kGroupBy, "0x53500kTBGroupingMenuItemKey", 310},
        {kUngroup, "0x53500kTBRightClickUngroupMenuKey", 320},
        {kCreatePanelsFromGroups, "0x53500kTBRightClickCreatePanelsFromGroupsMenuKey", 330},
        {kCreatePanelsFromSelectedGroups, "0x53500kTBRightClickCreatePanelsFromSelectedGroupsMenuKey", 340},
        {kViewOptionOn, "0x53500kTBRightClickViewOptionOnMenuKey", 350},
        {kViewOptionOff, "0x53500kTBRightClickViewOptionOffMenuKey", 360},
        {kClearPlacedFilter, "0x53500kTBRightClickClearPlacedFilterMenuKey", 370},
        {kInsertSelection, "0x53500kTBRightClickInsertSelectionMenuKey", 410},
        {kInsertFieldSpecifier, "0x53500kTBRightClickInsertFieldSpecifierMenuKey", 420},
        {kRevealInDocument, "0x53500kTBRightClickRevealInDocumentMenuKey", 430},
        {kUpdateColumnFromDocument, "0x53500kTBRightClickUpdateColumnMenuKey", 440},
        {kUpdateDocumentFromField, "0x53500kTBRightClickUpdateFieldMenuKey", 450},
        {kCopy, "0x53500kTBRightClickCopyMenuKey", 510},
        {kPaste, "0x53500kTBRightClickPasteMenuKey", 520},
        {kEditFieldContent, "0x53500kTBRightClickEditFieldContentMenuKey", 530},
        {kMarkUpdatedByUser, "0x53500kTBRightClickMarkUpdatedByUserMenuKey", 540},
        {kClearUpdateFlag, "0x53500kTBRightClickClearUpdateFlagMenuKey", 550},
        {kUndoClearUpdateFlag, "0x53500kTBRightClickUndoClearUpdateFlagMenuKey", 560},
        {kPurgeDeleted, "0x53500kTBRightClickPurgeDeletedMenuKey", 570},
        {kImageSearchPaths, "0x53500kTBRightClickImageSearchPathsMenuKey", 580},
        {kCustomFieldsEntry, "0x53500kTBRightClickCustomFieldsEntryMenuKey", 590},
        {kPanelMenuDialog, "0x53500kTBRightClickPanelMenuDialogMenuKey", 600},
        {kPresetDialog, "0x53500kTBRightClickPresetDialogMenuKey", 710},
        {kDeletePreset, "0x53500kTBRightClickDeletePresetMenuKey", 720},
        {kDeleteAllPresets, "0x53500kTBRightClickDeleteAllPresetsMenuKey", 730},
        {kCreateVersionConfigurations, "0x53500kTBRightClickCreateVersionConfigurationsMenuKey", 740},
    };
    return entries;
}

void TBUIRightClickMenuActions::Perform(ITBUIRightMouseMenuContext* context, ActionID action)
{
    // Serves the cases handled directly in this switch; the methods called from it take the
    // context and gather their own parts.
    RightClickView parts(context);
    switch (action.Get()) {
    case kShowOnlyFieldsWithErrors:
        if (parts.fUtils) parts.fUtils->ShowOnlyFieldsWithErrors(kFalse);
        break;
    case kHideColumns:
        HideColumns(context);
        break;
    case kGroupBy: {
        // Interfaces are asked for only when the reference has a database; otherwise an empty
        // pointer is made and the test below skips the dialog.
        InterfacePtr<ITBDSVGroupOptions> groups(parts.fRef.GetDataBase() ? InterfacePtr<ITBDSVGroupOptions>(
                                                                               parts.fRef, IID_ITBDSVGROUPOPTIONS)
                                                                         : InterfacePtr<ITBDSVGroupOptions>());
        Utils<ITBUIDialogs> dialogs;
        if (groups && dialogs) dialogs->ShowGroupingDialog(groups);
        break;
    }
    case kUngroup:
        if (parts.fUtils) parts.fUtils->Ungroup();
        break;
    case kSortColumns:
    case kSortColumnsByAppearance:
        // Neither the definition nor the project is handed to the sort. They only gate it, so
        // sorting needs a clicked column in a known project.
        if (!parts.fView || !context->GetFieldDefinition() || !context->GetProject()) break;
        if (action.Get() == kSortColumns)
            parts.fView->SortColumns();
        else
            parts.fView->SortColumnsByAppearance();
        break;
    case kShowAllColumns:
        if (parts.fUtils) parts.fUtils->ShowAllColumns();
        break;
    case kHideEmptyColumns:
        if (parts.fUtils) parts.fUtils->HideEmptyColumns();
        break;
    case kSelectColumn:
        SelectColumn(context);
        break;
    case kShowOutOfDateColumns:
        ShowOutOfDateColumns(context);
        break;
    case kHideCustomFields:
    // The pair shares one method and the comparison gives the direction: kShowCustomFields passes
    // true, kHideCustomFields false. The placed marking, group panel and update flag pairs work
    // the same way.
    case kShowCustomFields:
        ShowHideCustomFields(context, action.Get() == kShowCustomFields);
        break;
    case kViewOptionOn:
    case kViewOptionOff:
        SetPlacedMarking(context, action.Get() == kViewOptionOn);
        break;
    case kClearPlacedFilter:
        ClearPlacedFilter(context);
        break;
    case kCreatePanelsFromGroups:
    case kCreatePanelsFromSelectedGroups:
        CreatePanelsFromGroups(context, action.Get() == kCreatePanelsFromSelectedGroups);
        break;
    case kClearUpdateFlag:
    case kUndoClearUpdateFlag:
        ClearUpdateFlag(context, action.Get() == kUndoClearUpdateFlag);
        break;
    case kPurgeDeleted:
        PurgeDeleted(context);
        break;
    case kEditFieldContent:
        EditFieldContent(context);
        break;
    case kMarkUpdatedByUser:
        MarkUpdatedByUser(context);
        break;
    case kPaste:
        Paste(context);
        break;
    case kCopy:
        Copy(context);
        break;
    case kCopyFieldName:
        CopyFieldName(context);
        break;
    case kImageSearchPaths:
        ReportImageSearchPaths(context);
        break;
    case kFieldOptions:
        ShowFieldOptions(context);
        break;
    case kNewCustomField:
        NewCustomField(context);
        break;
    case kDuplicateCustomField:
        DuplicateCustomField(context);
        break;
    case kDeleteCustomField:
        DeleteCustomField(context);
        break;
    case kRebuildAllCustomFields:
        RebuildAllCustomFields(context);
        break;
    case kRebuildSelectedCustomFields:
        RebuildSelectedCustomFields(context);
        break;
    case kUpdateColumnFromDocument:
        UpdateColumnFromDocument(context);
        break;
    case kUpdateDocumentFromField:
        UpdateDocumentFromField(context);
        break;
    case kRevealInDocument:
        RevealInDocument(context);
        break;
    case kInsertFieldSpecifier:
        InsertFieldSpecifier(context);
        break;
    case kInsertSelection:
        InsertSelection(context);
        break;
    case kPresetDialog:
        ShowPresetDialog(context);
        break;
    case kDeletePreset:
        DeletePreset(context);
        break;
    case kDeleteAllPresets:
        DeleteAllPresets(context);
        break;
    case kCreateVersionConfigurations:
        CreateVersionConfigurations(context);
        break;
    case kPanelMenuDialog:
        if (Utils<ITBUIDialogs> dialogs; dialogs) dialogs->ShowPanelMenuDialog();
        break;
    // Ids that belong to other menu components end here without effect. So does
    // kCustomFieldsEntry, which has a place in the table but no work in this switch.
    default:
        break;
    }
}

void TBUIRightClickMenuActions::HideColumns(ITBUIRightMouseMenuContext* context)
{
    RightClickView parts(context);
    // A clicked column is required even when others are marked; without one, the marked columns
    // stay visible too.
    if (!parts.fView || !context->GetFieldDefinition()) return;
    // The clicked column need not be among the marked ones, so it is hidden on its own first. If
    // it is in both, the view is asked again before the second attempt.
    RightClickHideIfHideable(parts.fView, context->GetFieldDefinition());
    for (ITBFieldDefinition* marked : context->GetSelectedFieldDefinitions()) RightClickHideIfHideable(parts.fView, marked);
}

void TBUIRightClickMenuActions::SelectColumn(ITBUIRightMouseMenuContext* context)
{
    RightClickView parts(context);
    ITBFieldDefinition* definition = context->GetFieldDefinition();
    if (!parts.fTable || !parts.fFieldViews || !parts.fUtils || !context->GetProject() || !definition) return;
    // Selecting a column means selecting its cells in the plain rows, so those are switched on and
    // every other kind of row, such as a group heading, is switched off.
    for (int32 i = 0; i < parts.fTable->GetNumberOfRows(); ++i)
        if (TBTableRow* row = parts.fTable->GetRow(i))
            row->SetSelected(row->GetRowType() == TBTableRow::kPlainRow ? 1 : 0);
    ITBDSVFieldView* fieldView = parts.fFieldViews->GetByName(definition->GetName());
    if (!fieldView) return;
    K2Vector<int32> columns;
    // Shift extends the column selection, otherwise it starts empty. With columns 1 and 3
    // selected, a click on 5 gives just 5, while a Shift click gives 1, 3 and 5.
    if (IsShiftKeyPressed()) columns = parts.fTable->GetSelectedColumns();
    // The table counts visible columns, so the index has to be the one among those and not the
    // place in the full list of field views.
    const int32 index = parts.fFieldViews->GetVisibleIndex(fieldView);
    // Keeps an index from entering twice: a Shift click on column 3 of 1 and 3 leaves the
    // selection as it was.
    if (std::find(columns.begin(), columns.end(), index) == columns.end()) columns.push_back(index);
    parts.fTable->SetSelectedColumns(columns);
    parts.fUtils->Draw();
}

void TBUIRightClickMenuActions::ShowOutOfDateColumns(ITBUIRightMouseMenuContext* context)
{
    RightClickView parts(context);
    InterfacePtr<ITBFieldDefinitionList> definitions(context->GetProject(), IID_ITBFIELDDEFINITIONLIST);
    if (!parts.fView || !parts.fUtils || !parts.fFieldViews || !definitions) return;
    // Must run before the lookups by GetIndexByNameFast in the loop below.
    definitions->PrepareForFastAccess();
    // The records may be nil. The walk still runs then, but only columns without a definition can
    // count as out of date.
    InterfacePtr<ITBRecordList> records(parts.fUtils->QueryAllRecords());
    // Names first: showing and hiding may reorder the list walked.
    K2Vector<PMString> names;
    for (ITBDSVFieldView* fieldView : *parts.fFieldViews)
        if (fieldView) names.push_back(fieldView->GetName());
    for (const PMString& name : names) {
        // The view is fetched again by name, since the one seen while collecting may have moved or
        // gone after an earlier column was shown or hidden.
        ITBDSVFieldView* fieldView = parts.fFieldViews->GetByName(name);
        if (!fieldView) continue;
        // A negative index means that the project has no definition of that name. Such a column
        // counts as out of date without a look at any record.
        const int32 index = definitions->GetIndexByNameFast(name);
        bool outOfDate = index < 0;
        if (!outOfDate && records)
            for (ITBRecord* record : *records) {
                ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
                if (field && field->GetDocState() == ITBField::kDocStateContentDiffers) {
                    // One differing record is enough, so the scan stops here; a column that is up
                    // to date costs a pass over all the records.
                    outOfDate = true;
                    break;
                }
            }
        // Only columns in the wrong state are touched: an out-of-date one that is hidden gets
        // shown, and an up-to-date one that is visible gets hidden if the view allows it. A
        // visible up-to-date column that may not be hidden stays.
        if (outOfDate && !fieldView->GetVisible())
            parts.fView->ShowHideField(name, kTrue, kFalse);
        else if (!outOfDate && fieldView->GetVisible() && parts.fView->CanHideField(name))
            parts.fView->ShowHideField(name, kFalse, kFalse);
    }
    // One redraw after the loop covers all the columns changed in it.
    parts.fUtils->Draw();
}

void TBUIRightClickMenuActions::ShowHideCustomFields(ITBUIRightMouseMenuContext* context, bool show)
{
    RightClickView parts(context);
    ITBFieldDefinitionList* definitions = context->GetFieldDefinitionList();
    if (!parts.fView || !definitions) return;
    // Names are gathered before the view is changed, so the loop that shows or hides does not
    // depend on the definition list being walked.
    K2Vector<PMString> names;
    for (ITBFieldDefinition* definition : *definitions)
        if (definition && definition->IsCustomField()) names.push_back(definition->GetName());
    // CanHideField stands in for "is shown now". With show true, a field that cannot be hidden
    // gives false != true and is shown, while one that can be hidden gives true != true and is
    // skipped. With show false the outcome is reversed.
    for (const PMString& name : names)
        if ((parts.fView->CanHideField(name) != kFalse) != show) parts.fView->ShowHideField(name, show, kTrue);
}

void TBUIRightClickMenuActions::SetPlacedMarking(ITBUIRightMouseMenuContext* context, bool on)
{
    RightClickView parts(context);
    // Checking the table also covers fUtils, used for the redraw at the end, because the table is
    // only ever obtained through it.
    if (!parts.fTable) return;
    InterfacePtr<ITBUIDSVViewOptions> options(parts.fRef, IID_ITBUIDSVVIEWOPTIONS);
    if (!options) return;
    options->SetShowPlacedCount(on ? kTrue : kFalse);
    parts.fUtils->Draw();
}

void TBUIRightClickMenuActions::ClearPlacedFilter(ITBUIRightMouseMenuContext* context)
{
    RightClickView parts(context);
    if (!parts.fRef.GetDataBase()) return;
    InterfacePtr<ITBDSVAdvancedFilterOptions> filters(parts.fRef, IID_ITBDSVADVANCEDFILTEROPTIONS);
    Utils<ITBCommands> commands;
    if (!filters || !commands) return;
    // The command starts from the view's filters so that only the placed status changes.
    InterfacePtr<ICommand> command(commands->QueryTBDSVSetAdvancedFilterOptionsCmd(filters, filters, kTrue));
    // These are the filter options carried by the command, not those of the view. Changing them
    // has no effect on the view until the command is processed.
    InterfacePtr<ITBDSVAdvancedFilterOptions> changed(command, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!command || !changed) return;
    // Has to come before ProcessCommand, which applies whatever the command holds at that moment.
    changed->SetPlacedFilter(0);
    InterfacePtr<ITBUIDSVViewOptions> options(parts.fRef, IID_ITBUIDSVVIEWOPTIONS);
    // Turns the placed counts on directly at the view's options, outside the command and before it
    // is processed.
    if (options) options->SetShowPlacedCount(kTrue);
    commands->ProcessCommand(command);
}

void TBUIRightClickMenuActions::CreatePanelsFromGroups(ITBUIRightMouseMenuContext* context, bool selectedOnly)
{
    RightClickView parts(context);
    ITBProject* project = context->GetProject();
    Utils<ITBDSVUtilities> utilities;
    Utils<ITBCommands> commands;
    if (!parts.fUtils || !parts.fTable || !project || !utilities || !commands) return;
    InterfacePtr<ITBDSVGroupOptions> current(parts.fRef, IID_ITBDSVGROUPOPTIONS);
    if (!current) return;
    // Rows taken first: every new panel adds to the workspace and may redraw this one.
    std::vector<TBGroupRow*> groups;
    for (int32 i = 0; i < parts.fTable->GetNumberOfRows(); ++i) {
        TBTableRow* row = parts.fTable->GetRow(i);
        // Only twistable rows may go through the unchecked cast to TBGroupRow. With selectedOnly
        // the row must also be selected; otherwise every group row in the table counts, nested
        // ones included.
        if (row && row->GetRowType() == TBTableRow::kTwistableRow && (!selectedOnly || row->IsSelected()))
            groups.push_back(static_cast<TBGroupRow*>(row));
    }
    if (groups.empty()) return;
    // A single panel is made without asking. For more, the question names the number, so three
    // groups put "3" into the text, and any answer but the first button makes none.
    if (groups.size() > 1) {
        PMString question("0x53500kTBCreatePanelConfirmKey");
        question.Translate();
        StringUtils::ReplaceStringParameters(
            &question, PMString(std::to_string(groups.size()).c_str(), PMString::kDontTranslateDuringCall));
        if (CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) != 1)
            return;
    }
    // Held while panels are made: a redraw of this panel may rebuild its rows.
    for (TBGroupRow* group : groups) group->AddRef();
    for (const TBGroupRow* group : groups) {
        // The panel is named after the group's value, changed where needed to be unique, so groups
        // with equal values under different parents still get separate names.
        PMString name = utilities->GetUniqueDSVName(group->GetGroupValue());
        name.SetTranslatable(kFalse);
        UIDRef made = project->CreateEmptyPanel(name, kTrue, kTrue);
        // A failure for one group moves on to the next. Leaving the method here would skip the
        // Release at the end and leak the rows held above.
        if (!made.GetDataBase()) continue;
        InterfacePtr<ITBDSVGroupOptions> target(made, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ICommand> command(target ? commands->QueryTBDSVSetGroupOptionsCmd(target, kTrue) : nullptr);
        InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
        if (!wanted) continue;
        // Copies this panel's whole grouping first; the loop below then only adds match values to
        // it.
        wanted->Clone(current);
        // A level without a record ends this group's walk only: the groups after it still
        // get their panels.
        for (const TBTableRow* level = group; level && level->GetRowType() == TBTableRow::kTwistableRow;
             level = level->GetParent()) {
            // One record stands for the whole level, since only the value of the grouping field is
            // read from it. For a group "Red" inside "Shoes", the walk takes the colour from a
            // record below "Red" and then the category from one below "Shoes", and the new panel
            // matches both.
            ITBRecord* record = RightClickFirstRecordBelow(level);
            if (!record) break;
            const PMString& fieldName = static_cast<const TBGroupRow*>(level)->GetGroupFieldName();
            ITBField* field = record->GetFieldByName(fieldName);
            ITBDSVGroupOptions::GroupCriteria criteria;
            // Skips just this level and continues with its parent: without a field or a criterion,
            // there is nothing to match on here.
            if (!field || !current->GetCriteria(fieldName, criteria)) continue;
            criteria.fHasMatchValue = kTrue;
            // The match value is the field's formatted content, read from the record and not from
            // the group row's label.
            criteria.fMatchValue = field->GetFormattedContent();
            wanted->SetCriteria(fieldName, criteria);
        }
        // Runs once per panel, after all levels are filled in, so the new panel receives its
        // grouping and its match values together.
        commands->ProcessCommand(command);
    }
    // Balances the AddRef above. The loop before it has no early return, so every row held is let
    // go exactly once.
    for (TBGroupRow* group : groups) group->Release();
}
