/*
 * Moves a filter between the working copy on the dialog and the dialog's widgets, in both
 * directions. Opening fills the widgets from the copy and then lays out the rows; OK reads the
 * widgets back, checks the conditions, stores a saved subset through a command and finally sets
 * the flag that TBUIFilterDialog waits for. The observer shares the same copy and comes in here
 * twice during Save As: to validate before the name is asked, and to initialize the dialog again
 * once the subset is stored.
 */
#include "TBUIFilterDialogController.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBUIUtils.h"
#include "TBUIFilterDialogRows.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "user/CAlert.h"

#include <algorithm>
#include <vector>

REGISTER_IMPLEMENTATION(TBUIFilterDialogController, kTBUIFilterDialogControllerImpl)

namespace {

constexpr WidgetID kFilterCtlSearchEntireYes{0x8cc21};
constexpr WidgetID kFilterCtlSearchEntireNo{0x8cc22};
constexpr WidgetID kFilterCtlMatchAll{0x8cc23};
constexpr WidgetID kFilterCtlMatchAny{0x8cc24};
constexpr WidgetID kFilterCtlSaveAs{0x8cc3d};
constexpr WidgetID kFilterCtlDeleteSubset{0x8cc3f};
constexpr WidgetID kFilterCtlReturnType{0x8cc7c};

// The name goes in brackets with no space added: for a subset called North the translated title is
// followed directly by (North).
PMString FilterCtlTitle(bool16 ownFilter, const PMString& name)
{
    // A window shows its title as it is given: translated here.
    PMString title("0x53500kTBFilterDialogTitleKey");
    // Has to come before the appends, because the key with a name attached would no longer be
    // found as a key.
    title.Translate();
    if (ownFilter) return TBUIUntranslated(title);
    title.Append("(");
    title.Append(name);
    title.Append(")");
    return TBUIUntranslated(title);
}

}  // namespace

// Also run a second time on the open dialog after Save As, so each step must give the right result
// when repeated.
void TBUIFilterDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<IBoolData> ownFilter(this, IID_IBOOLDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    if (!filter || !ownFilter || !utils || !window || !FindDialogWidget(kFilterCtlDeleteSubset)) return;
    const int32 mode = TBUIFilterDialogRows::ReadMode(this);

    window->SetTitle(FilterCtlTitle(ownFilter->Get(), filter->GetName()));
    utils->ShowWidget(kFilterCtlDeleteSubset, !ownFilter->Get());
    // A filter without conditions gets one, so that there is a row to show and ReadIntoFilter has
    // a row 0 to read. This changes the working copy, not the filter it was cloned from.
    if (filter->GetParameterCount() == 0) filter->SetParameterCount(1);
    // Must precede the layout below, which looks up the field selected in each row and keeps the
    // operator already chosen there.
    FillFromFilter();

    InterfacePtr<ITBPanelUtils> panel(TBUIFilterDialogRows::GetFilterDialogPanel(this), IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> view(panel ? panel->QueryDSVUtils() : nullptr);
    if (!view) return;
    // For a table the Save As button turns into the Remove... button. The observer tells the two
    // uses apart by the button's text, so the texts set here and the comparison there belong
    // together.
    if (mode == 2) {
        PMString remove("0x53500kTBRemoveTextKey");
        remove.Translate();
        remove.Append("...");
        utils->SetUntranslatedText(kFilterCtlSaveAs, remove, kFalse);
        utils->EnableWidget(kFilterCtlSaveAs, kTrue);
    } else {
        utils->SetText(kFilterCtlSaveAs, PMString("0x53500kTBSaveAsButtonKey"), kFalse);
        // Follows the rule the observer applies when a search radio is pressed: choosing not to
        // search everything disables Save As. For a version (mode 1) it is disabled in either
        // case.
        utils->EnableWidget(kFilterCtlSaveAs, mode == 0 && filter->GetSearchEntire());
    }
    utils->ShowWidget(kFilterCtlReturnType, mode == 0 && view->IsGrouped());
    utils->EnableWidget(kFilterCtlSearchEntireYes, mode == 0);
    utils->EnableWidget(kFilterCtlSearchEntireNo, mode == 0);
    TBUIFilterDialogRows::LayoutFilterDialog(this, static_cast<int16>(filter->GetParameterCount()));
}

void TBUIFilterDialogController::FillFromFilter()
{
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldDefinitionList> definitions(TBUIFilterDialogRows::QueryFieldDefinitions(this));
    if (!filter || !utils || !definitions) return;
    std::vector<PMString> names;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        // The first nil definition ends the list, whatever length was reported.
        if (!definition) break;
        names.push_back(definition->GetName());
    }
    // Sorting comes before `shown` is built, so that both vectors have the same order and an index
    // into `names` is also an index into the widget's list. Names that compare equal keep the
    // order of the definitions.
    std::stable_sort(names.begin(), names.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    K2Vector<PMString> shown;
    for (const PMString& name : names) {
        PMString entry = name;
        if (entry.IsEmpty()) {
            entry = PMString("0x53500kTBUndefinedTextKey");
            entry.Translate();
        }
        shown.push_back(TBUIUntranslated(entry));
    }

    // Rows beyond the parameter count are filled too, because AddCondition merely shows the next
    // row and does not fill it.
    for (int32 row = 0; row < TBUIFilterDialogRows::kRowCount; ++row) {
        PMString field, value;
        // Declared afresh for each row, so nothing from the previous row can show up in this one.
        ITBDSVFilter::eOperand operand = ITBDSVFilter::kEquals;
        filter->GetParameter(row, field, operand, value);
        const WidgetID list = TBUIFilterDialogRows::FieldList(row);
        utils->ClearList(list);
        for (const PMString& entry : shown) utils->AddString(list, entry, kFalse, kFalse);
        // A field that is no longer defined falls back to the first entry. With Amount, City and
        // Zip, a stored City selects 1 and an unknown Town selects 0.
        int32 chosen = 0;
        for (int32 i = 0; i < static_cast<int32>(names.size()); ++i)
            if (names[i].IsEqual(field, true)) {
                chosen = i;
                break;
            }
        utils->SelectIndex(list, chosen, kTrue, kFalse);
        // Needs the field selected just above: its type decides which operator list is shown.
        TBUIFilterDialogRows::UpdateOperatorLists(this, row, kTrue);
        utils->SetUntranslatedText(TBUIFilterDialogRows::ValueBox(row), value, kTrue);
    }
    // Set one by one, radios do not let go of each other.
    utils->SetChecked(kFilterCtlMatchAll, filter->GetMatchAll(), kTrue);
    utils->SetChecked(kFilterCtlMatchAny, !filter->GetMatchAll(), kTrue);
    utils->SetChecked(kFilterCtlSearchEntireYes, filter->GetSearchEntire(), kTrue);
    utils->SetChecked(kFilterCtlSearchEntireNo, !filter->GetSearchEntire(), kTrue);
    utils->SetChecked(kFilterCtlReturnType, filter->GetReturnType() ? kTrue : kFalse, kTrue);
    TBUIFilterDialogRows::UpdateConditionButtons(this);
}

// Leaves the name and the parameter count alone; the count is kept up to date by the observer as
// rows come and go.
void TBUIFilterDialogController::ReadIntoFilter()
{
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!filter || !utils) return;
    filter->SetMatchAll(utils->IsChecked(kFilterCtlMatchAll));
    filter->SetSearchEntire(utils->IsChecked(kFilterCtlSearchEntireYes));
    filter->SetReturnType(utils->IsChecked(kFilterCtlReturnType));
    const int32 count = filter->GetParameterCount();
    // Rows past the count are hidden but may still hold old text, so they must not be read.
    for (int32 row = 0; row < count && row < TBUIFilterDialogRows::kRowCount; ++row) {
        const WidgetID list = TBUIFilterDialogRows::FieldList(row);
        if (!FindDialogWidget(list)) break;
        const int32 index = utils->GetSelectedIndex(list);
        const auto operand = static_cast<ITBDSVFilter::eOperand>(TBUIFilterDialogRows::GetRowOperator(this, row));
        filter->SetParameter(row, utils->GetListString(list, index), operand,
                             utils->GetText(TBUIFilterDialogRows::ValueBox(row)));
    }
}

int32 TBUIFilterDialogController::FindInvalidCondition()
{
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBFieldDefinitionList> definitions(TBUIFilterDialogRows::QueryFieldDefinitions(this));
    // Without the objects to check against, row 0 is reported as invalid, so OK is refused rather
    // than let through unchecked.
    if (!filter || !definitions) return 0;
    for (int32 row = 0; row < filter->GetParameterCount(); ++row)
        if (filter->ValidateParameter(definitions, row) != ITBDSVFilter::kValid) return row;
    return -1;
}

WidgetID TBUIFilterDialogController::ValidateConditions()
{
    // The check looks at the working copy, not at the widgets, so what the user typed has to be
    // read first.
    ReadIntoFilter();
    const int32 invalid = FindInvalidCondition();
    if (invalid < 0) return kInvalidWidgetID;
    CAlert::ErrorAlert(PMString("0x53500kTBNumberFormatErrorKey"));
    // If rows 0 and 1 are valid and row 2 is not, this is the value box of row 2.
    return TBUIFilterDialogRows::ValueBox(invalid);
}

WidgetID TBUIFilterDialogController::ValidateDialogFields(IActiveContext*)
{
    const WidgetID invalid = ValidateConditions();
    if (invalid.IsValid()) return invalid;
    InterfacePtr<IBoolData> ownFilter(this, IID_IBOOLDATA);
    // The view's own filter, or one edited for a version or table, has no entry in the subset list
    // to update.
    if (!ownFilter || ownFilter->Get()) return kInvalidWidgetID;
    // The saved subset is stored here rather than after the dialog closes: a subset the
    // model refuses keeps the dialog open with its message, so nothing the user set is lost.
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilterList> list(TBUIFilterDialogRows::QueryFilterList(this));
    if (!filter || !list) return kInvalidWidgetID;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> update(commands ? commands->QueryTBDSVUpdateFilterCmd(list, filter) : nullptr);
    if (update && commands->ProcessCommand(update, kTrue, nullptr) == kSuccess) return kInvalidWidgetID;
    // The alert covers just the case where no command could be made; a command that ran and failed
    // has its own message.
    if (!update) CAlert::ErrorAlert(PMString("0x53500kTBFilterSubsetNotStoredKey"));
    // No row is at fault here; a valid widget ID is what keeps the dialog open, and the first
    // value box serves for it.
    return TBUIFilterDialogRows::ValueBox(0);
}

void TBUIFilterDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    ReadIntoFilter();
    InterfacePtr<IIntData> confirmed(this, IID_IINTDATA);
    // Set last, once the copy holds the final input; the code that opened the dialog uses the copy
    // only if this is not 0.
    if (confirmed) confirmed->Set(1);
}
