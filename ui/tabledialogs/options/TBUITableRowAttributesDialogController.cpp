/*
 * Moves the row options between the table selection's attribute suite and the dialog's widgets.
 * InitializeDialogFields reads the options through the suite's CanGet and Get calls and shows a
 * neutral state where no value comes back; ApplyDialogFields reads the widgets again and writes
 * those that hold a definite choice. The controller caches nothing between the two, so the widgets
 * themselves carry the mixed state. SetGroupMode and FollowRowType hold the enabling rules and are
 * static, so that the dialog's observer can call them with its own utils pointer.
 */
#include "TBUITableRowAttributesDialogController.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBTableAttrSuite.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUITableAttributesDialogs.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUITableRowAttributesDialogController, kTBUITableRowAttributesDialogControllerImpl)

namespace {

constexpr uint32 kRowDlgRecord = 0x8ccb9;
constexpr uint32 kRowDlgGroup = 0x8ccba;
constexpr uint32 kRowDlgGroupName = 0x146c2f;
constexpr uint32 kRowDlgRowType = 0x8ccbd;
constexpr uint32 kRowDlgSingle = 0x8ccbc;
#define ROW_DLG_DELETE_OPTIONS {0x8ccebu, 0x8ccecu, 0x8ccedu}
// The row type list's entries by index: header, body, footer.
constexpr TBTableRowOptions::eRowType kRowDlgTypes[] = {TBTableRowOptions::kRowTypeHeader,
                                                        TBTableRowOptions::kRowTypeBody,
                                                        TBTableRowOptions::kRowTypeFooter};

// Returns a copy marked as not translatable, since field names are user data and must not be
// looked up as string keys.
PMString RowDlgLiteral(const PMString& text)
{
    PMString literal(text);
    literal.SetTranslatable(kFalse);
    return literal;
}

}  // namespace

// Row types 0 (header) and 2 (footer) enable the single-instance box. Body, and the -1 of rows
// with differing types, disable it, though its check state stays and is still read on OK.
void TBUITableRowAttributesDialogController::FollowRowType(ITBUIUtils* utils)
{
    const int32 type = utils->GetSelectedIndex(WidgetID(kRowDlgRowType));
    utils->EnableWidget(WidgetID(kRowDlgSingle), type == 0 || type == 2);
}

// FollowRowType runs whatever the mode is, so the box depends on the row type alone, even while
// the row type list is disabled.
void TBUITableRowAttributesDialogController::SetGroupMode(ITBUIUtils* utils, bool16 on)
{
    utils->EnableWidget(WidgetID(kRowDlgGroupName), on);
    utils->EnableWidget(WidgetID(kRowDlgRowType), on);
    FollowRowType(utils);
}

void TBUITableRowAttributesDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    const UIDRef view = reference ? reference->Get() : UIDRef();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVFieldViewList> columns(view.GetDataBase() ? view : UIDRef::gNull, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVGroupOptions> groups(view.GetDataBase() ? view : UIDRef::gNull, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    if (!utils || !columns || !groups || !suite) return;

    bool16 single = kFalse;
    // State 1 is the mixed one. It is shown when the suite gives no common value, and
    // ApplyDialogFields skips the option as long as the box is still at 1.
    if (suite->CanGetAllowSingleInstanceRowOption() && suite->GetAllowSingleInstanceRowOption(single) == kSuccess)
        utils->SetChecked(WidgetID(kRowDlgSingle), single, kFalse);
    else
        utils->SetCheckState(WidgetID(kRowDlgSingle), 1, kFalse);

    utils->ClearList(WidgetID(kRowDlgGroupName));
    PMString stored;
    const bool16 hasName = suite->CanGetGroupNameRowOption();
    if (hasName) suite->GetGroupNameRowOption(stored);
    // The list gets the view's current grouping fields first, then a separator, then the remaining
    // columns. With columns Name, Price and Group, grouped by Group, it reads Group, separator,
    // Name, Price; without grouping there is no separator.
    K2Vector<PMString> entries;
    for (const ITBDSVGroupOptions::GroupCriteria& level : groups->GetCriteriaList())
        entries.push_back(RowDlgLiteral(level.fField));
    utils->AddStrings(WidgetID(kRowDlgGroupName), entries, kFalse);
    if (!entries.empty()) utils->AddSeparator(WidgetID(kRowDlgGroupName));
    entries.clear();
    for (int32 i = 0; i < columns->Length(); ++i)
        if (const ITBDSVFieldView* column = columns->GetByIndex(i); column && !groups->IsGroupedBy(column->GetName()))
            entries.push_back(RowDlgLiteral(column->GetName()));
    utils->AddStrings(WidgetID(kRowDlgGroupName), entries, kFalse);
    // No common name leaves the list without a selection, an empty one picks entry 0, and any
    // other is selected by its text, not by position.
    if (!hasName)
        utils->SelectIndex(WidgetID(kRowDlgGroupName), -1, kTrue, kFalse);
    else if (stored.IsEmpty())
        utils->SelectIndex(WidgetID(kRowDlgGroupName), 0, kTrue, kFalse);
    else
        utils->SelectOrAddString(WidgetID(kRowDlgGroupName), RowDlgLiteral(stored), kTrue);

    // Group mode is the default: rows with mixed population keep both lists enabled, and just the
    // two record kinds switch them off.
    bool16 groupMode = kTrue;
    ITBTableAttrSuite::ePopulateWith with{};
    if (suite->CanGetPopulateWithRowOption() && suite->GetPopulateWithRowOption(with) == kSuccess) {
        if (with == TBTableRowOptions::kPopulateWithRecord) {
            TBUITableAttributesDialogs::ShowRadioValue(utils, {kRowDlgRecord, kRowDlgGroup}, 0);
            groupMode = kFalse;
        } else if (with == TBTableRowOptions::kPopulateWithGroup) {
            TBUITableAttributesDialogs::ShowRadioValue(utils, {kRowDlgRecord, kRowDlgGroup}, 1);
        } else if (with == TBTableRowOptions::kPopulateWithRelationalRecord) {
            // Neither button stands for it: both left mixed, so that OK keeps it.
            TBUITableAttributesDialogs::ShowRadioValue(utils, {kRowDlgRecord, kRowDlgGroup}, -1);
            groupMode = kFalse;
        }
    } else {
        TBUITableAttributesDialogs::ShowRadioValue(utils, {kRowDlgRecord, kRowDlgGroup}, -1);
    }
    utils->EnableWidget(WidgetID(kRowDlgGroupName), groupMode);
    utils->EnableWidget(WidgetID(kRowDlgRowType), groupMode);

    ITBTableAttrSuite::eRowType type{};
    if (suite->CanGetRowTypeRowOption() && suite->GetRowTypeRowOption(type) == kSuccess) {
        for (int32 i = 0; i < 3; ++i)
            if (kRowDlgTypes[i] == type) {
                utils->SelectIndex(WidgetID(kRowDlgRowType), i, kTrue, kFalse);
                utils->EnableWidget(WidgetID(kRowDlgSingle), i != 1);
            }
    } else {
        utils->SelectIndex(WidgetID(kRowDlgRowType), -1, kTrue, kFalse);
        utils->EnableWidget(WidgetID(kRowDlgSingle), kFalse);
    }

    if (!suite->CanGetDeleteRowOption()) {
        TBUITableAttributesDialogs::ShowRadioValue(utils, ROW_DLG_DELETE_OPTIONS, -1);
    } else {
        ITBTableAttrSuite::eDeleteRowOption option = TBTableRowOptions::kDeleteRowNever;
        suite->GetDeleteRowOption(option);
        // Stored values count from 1 and buttons from 0, so 2 shows the button at index 1. A value
        // outside 1 to 3 passes 3, one past the last button, which keeps it apart from the -1 of
        // rows that differ.
        TBUITableAttributesDialogs::ShowRadioValue(utils, ROW_DLG_DELETE_OPTIONS,
                                                   option >= 1 && option <= 3 ? static_cast<int32>(option) - 1 : 3);
    }
}

WidgetID TBUITableRowAttributesDialogController::ValidateDialogFields(IActiveContext*)
{
    return kInvalidWidgetID;
}

void TBUITableRowAttributesDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    if (!utils || !suite) return;
    const int32 single = utils->GetCheckState(WidgetID(kRowDlgSingle));
    const int32 group = utils->GetCheckState(WidgetID(kRowDlgGroup));
    const int32 type = utils->GetSelectedIndex(WidgetID(kRowDlgRowType));
    const PMString name = utils->GetSelectedIndex(WidgetID(kRowDlgGroupName)) < 0
                              ? PMString()
                              : RowDlgLiteral(utils->GetSelectedString(WidgetID(kRowDlgGroupName)));

    TBUITableAttributesDialogs::Step step("0x53500kTBUIRowOptionsUndoKey");
    if (single != 1) step.Check(suite->SetAllowSingleInstanceRowOption(single == 2));
    if (step.Ok() && group != 1) {
        step.Check(suite->SetPopulateWithRowOption(group == 2 ? TBTableRowOptions::kPopulateWithGroup
                                                              : TBTableRowOptions::kPopulateWithRecord));
        // Group rows take a new field just when one is picked, while record rows get their field
        // cleared. Relational-record rows open with the group button at 1 and don't get here
        // unless the user picks a button, so their mode and field survive.
        if (step.Ok() && group == 2 && !name.IsEmpty())
            step.Check(suite->SetGroupNameRowOption(name));
        else if (step.Ok() && group != 2)
            step.Check(suite->SetGroupNameRowOption(PMString()));
    }
    if (step.Ok() && type >= 0 && type <= 2) step.Check(suite->SetRowTypeRowOption(kRowDlgTypes[type]));
    if (step.Ok() && suite->CanSetDeleteRowOption()) {
        // The index counts from 0, so 1 is added to get the stored value: index 2 is written as 3.
        // A result below 1 writes nothing.
        const int32 option = TBUITableAttributesDialogs::SelectedRadio(utils, ROW_DLG_DELETE_OPTIONS) + 1;
        if (option >= 1) step.Check(suite->SetDeleteRowOption(static_cast<ITBTableAttrSuite::eDeleteRowOption>(option)));
    }
}
