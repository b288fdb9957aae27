/*
 * Loads, checks and writes the column options of the current selection: block alignment, width
 * mode with its dependent values, and the delete option. Stored modes count from 1 and radio
 * positions from 0, so loading subtracts one and writing adds one. ValidateDialogFields checks
 * just the values that the chosen width mode needs. ApplyDialogFields then writes the mode before
 * its dependent values, inside one Step that undoes everything if a call fails.
 */
#include "TBUITableColAttributesDialogController.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBTableAttrSuite.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUITableAttributesDialogs.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUITableColAttributesDialogController, kTBUITableColAttributesDialogControllerImpl)

namespace {

constexpr uint32 kColDlgAlign = 0xe5439;
constexpr uint32 kColDlgFitToText = 0xe543b;
constexpr uint32 kColDlgFieldSpecified = 0xe545a;
constexpr uint32 kColDlgMinimum = 0xe543c;
constexpr uint32 kColDlgMaximum = 0xe543d;
constexpr uint32 kColDlgWidthField = 0xe545b;
// Position plus one is the stored width mode: the first button is mode 1 and the field specified
// button is mode 4. Reordering the list would change what is stored.
#define COL_DLG_WIDTH_MODES {0x8cce9u, 0x8cceau, kColDlgFitToText, kColDlgFieldSpecified}
// Position plus one is the stored delete option, 1 to 3.
#define COL_DLG_DELETE_OPTIONS {0x8ccebu, 0x8ccecu, 0x8ccedu}

// Refills the list of width fields and selects the stored name. It needs the view reference that
// TBUITableAttributesDialogs::Open put on the dialog.
void ColDlgFillWidthFields(ITBUIUtils* utils, IPMUnknown* dialog, ITBTableAttrSuite* suite)
{
    InterfacePtr<IUIDData> reference(dialog, IID_IUIDDATA);
    const UIDRef view = reference ? reference->Get() : UIDRef();
    if (!view.GetDataBase()) return;
    InterfacePtr<ITBDSVUtils> dsvUtils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(dsvUtils ? dsvUtils->QueryProject() : nullptr);
    // Tested before ClearList, so a project without a field list leaves the widget untouched.
    if (!InterfacePtr<ITBProjectHighLevel>(project, IID_ITBPROJECTHIGHLEVEL)) return;
    utils->ClearList(WidgetID(kColDlgWidthField));
    TBUITableAttributesDialogs::AddFieldNames(utils, kColDlgWidthField, project);
    // The names are still listed when the suite cannot give one stored name, but no entry is
    // selected here.
    if (!suite->CanGetFieldSpecifiedWidthFieldName()) return;
    PMString stored;
    suite->GetFieldSpecifiedWidthFieldName(stored);
    // This list has no "none" entry, so index 0 is the first field name.
    if (stored.IsEmpty()) {
        utils->SelectIndex(WidgetID(kColDlgWidthField), 0, kTrue, kFalse);
    } else {
        stored.SetTranslatable(kFalse);
        utils->SelectString(WidgetID(kColDlgWidthField), stored, kTrue, kFalse);
    }
}

// Empty or zero.
bool ColDlgMissing(ITBUIUtils* utils, uint32 box)
{
    bool16 blank = kFalse;
    const PMReal value = utils->GetValue(WidgetID(box), &blank);
    // The tolerance makes a tiny value count as zero: 0.000000001 is missing, 0.01 is not.
    return blank || utils->GetText(WidgetID(box)).IsEmpty() || std::fabs(ToDouble(value)) < 1e-8;
}

}  // namespace

void TBUITableColAttributesDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!suite || !utils) return;

    if (suite->CanGetAlignColumnOption()) {
        // The getter's result is not looked at, so this starting value stands if the getter leaves
        // it unchanged.
        ITBTableAttrSuite::TBTableColumnAlignAttr align = TBTableColumnOptions::eColumnBlockAlign;
        suite->GetAlignColumnOption(align);
        utils->SetChecked(WidgetID(kColDlgAlign), align == TBTableColumnOptions::eColumnBlockAlign, kFalse);
    } else {
        // State 1 is mixed, which ApplyDialogFields takes as a sign to leave the alignment alone.
        utils->SetCheckState(WidgetID(kColDlgAlign), 1, kFalse);
    }

    // Without a readable width mode no button can be selected, so the boxes that depend on one
    // mode are all disabled.
    if (!suite->CanGetWidthColumnOption()) {
        TBUITableAttributesDialogs::ShowRadioValue(utils, COL_DLG_WIDTH_MODES, -1);
        for (const uint32 box : {kColDlgMinimum, kColDlgMaximum, kColDlgWidthField})
            utils->EnableWidget(WidgetID(box), kFalse);
    } else {
        ITBTableAttrSuite::TBTableColumnWidthAttr mode = TBTableColumnOptions::eColumnWidthFixed;
        suite->GetWidthColumnOption(mode);
        // Mode 3 becomes position 2, the fit to text button. A mode outside 1 to 4 becomes 4, one
        // past the last position, so no button is selected.
        TBUITableAttributesDialogs::ShowRadioValue(utils, COL_DLG_WIDTH_MODES,
                                                   mode >= 1 && mode <= 4 ? static_cast<int32>(mode) - 1 : 4);
        utils->EnableWidget(WidgetID(kColDlgMinimum), mode == TBTableColumnOptions::eColumnWidthFitToText);
        utils->EnableWidget(WidgetID(kColDlgMaximum), mode == TBTableColumnOptions::eColumnWidthFitToText);
        // Mode 4 is the field specified button, at position 3 of the group.
        utils->EnableWidget(WidgetID(kColDlgWidthField), static_cast<int32>(mode) == 4);
    }

    ColDlgFillWidthFields(utils, this, suite);

    PMReal width = 0;
    // A width that cannot be read leaves its box empty, and ValidateDialogFields counts an empty
    // box as missing. With fit to text chosen, the user must then enter a number.
    if (suite->CanGetMinWidthColumnOption() && suite->GetMinWidthColumnOption(width) == kSuccess)
        utils->SetValue(WidgetID(kColDlgMinimum), width, kFalse);
    else
        utils->SetUntranslatedText(WidgetID(kColDlgMinimum), PMString(), kFalse);
    // Cleared so that the minimum just read cannot carry over into the maximum.
    width = 0;
    if (suite->CanGetMaxWidthColumnOption() && suite->GetMaxWidthColumnOption(width) == kSuccess)
        utils->SetValue(WidgetID(kColDlgMaximum), width, kFalse);
    else
        utils->SetUntranslatedText(WidgetID(kColDlgMaximum), PMString(), kFalse);

    if (!suite->CanGetDeleteColumnOption()) {
        TBUITableAttributesDialogs::ShowRadioValue(utils, COL_DLG_DELETE_OPTIONS, -1);
    } else {
        ITBTableAttrSuite::TBTableColumnDeleteAttr option = TBTableColumnOptions::eColumnDeleteFixed;
        suite->GetDeleteColumnOption(option);
        // Works as the width mode does: option 2 selects position 1, and an option outside 1 to 3
        // becomes 3, which selects nothing.
        TBUITableAttributesDialogs::ShowRadioValue(utils, COL_DLG_DELETE_OPTIONS,
                                                   option >= 1 && option <= 3 ? static_cast<int32>(option) - 1 : 3);
    }
}

// Returns the widget that needs attention, or kInvalidWidgetID when the input can be applied.
// Widths are checked only for fit to text and the field name only for the field specified mode;
// with any other choice, mixed included, the input passes.
WidgetID TBUITableColAttributesDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    if (utils->GetCheckState(WidgetID(kColDlgFitToText)) == 2) {
        if (ColDlgMissing(utils, kColDlgMinimum)) {
            CAlert::ErrorAlert(PMString("0x53500kTBTableColumnOptionsSpecifyMinimumStringKey"));
            return WidgetID(kColDlgMinimum);
        }
        if (ColDlgMissing(utils, kColDlgMaximum)) {
            CAlert::ErrorAlert(PMString("0x53500kTBTableColumnOptionsSpecifyMaximumStringKey"));
            return WidgetID(kColDlgMaximum);
        }
        // Runs only once both widths are known to be present. Equal widths pass, so 50 and 50 are
        // accepted, while a minimum of 50.5 with a maximum of 50 is refused; the tolerance absorbs
        // rounding.
        if (ToDouble(utils->GetValue(WidgetID(kColDlgMinimum))) - ToDouble(utils->GetValue(WidgetID(kColDlgMaximum))) >
            1e-8) {
            CAlert::ErrorAlert(PMString("0x53500kTBTableColumnOptionsMaxGreatherThanMinStringKey"));
            return WidgetID(kColDlgMaximum);
        }
        return kInvalidWidgetID;
    }
    // Catches both a list without a selection and a selected entry whose text is empty.
    if (utils->GetCheckState(WidgetID(kColDlgFieldSpecified)) == 2 &&
        (utils->GetSelectedIndex(WidgetID(kColDlgWidthField)) < 0 ||
         utils->GetSelectedString(WidgetID(kColDlgWidthField)).IsEmpty())) {
        CAlert::ErrorAlert(PMString("0x53500kTBPleaseSpecifyFieldNameForColumnWIdthErrorStringKey"));
        return WidgetID(kColDlgFieldSpecified);
    }
    return kInvalidWidgetID;
}

void TBUITableColAttributesDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!suite || !utils) return;
    // From here on, every suite call goes through the step, so a failure ends the writing and its
    // destructor aborts what was already done.
    TBUITableAttributesDialogs::Step step("0x53500kTBUIColumnOptionsUndoKey");
    if (suite->CanSetWidthColumnOption()) {
        // With no button selected, -1 plus one gives 0, and the width mode and its values are
        // skipped. The fit to text button at position 2 gives 3.
        const int32 mode = TBUITableAttributesDialogs::SelectedRadio(utils, COL_DLG_WIDTH_MODES) + 1;
        if (mode >= 1 && step.Check(suite->SetWidthColumnOption(static_cast<ITBTableAttrSuite::TBTableColumnWidthAttr>(mode)))) {
            // Only the values of the chosen mode are written; what stands in the boxes of the
            // other modes is not stored.
            if (mode == TBTableColumnOptions::eColumnWidthFitToText) {
                if (suite->CanSetMinWidthColumnOption())
                    step.Check(suite->SetMinWidthColumnOption(utils->GetValue(WidgetID(kColDlgMinimum))));
                // Skipped when the minimum failed, since the whole step will be taken back anyway.
                if (step.Ok() && suite->CanSetMaxWidthColumnOption())
                    step.Check(suite->SetMaxWidthColumnOption(utils->GetValue(WidgetID(kColDlgMaximum))));
            } else if (mode == 4 && suite->CanSetFieldSpecifiedWidthFieldName()) {
                // ValidateDialogFields has already refused an empty selection for this mode.
                PMString field = utils->GetSelectedString(WidgetID(kColDlgWidthField));
                field.SetTranslatable(kFalse);
                step.Check(suite->SetFieldSpecifiedWidthFieldName(field));
            }
        }
    }
    // Independent of the width mode: the delete option is also written when no width button was
    // selected, as long as nothing has failed so far.
    if (step.Ok() && suite->CanSetDeleteColumnOption()) {
        // As above, 0 stands for no selection, and the columns then keep the delete options they
        // have.
        const int32 option = TBUITableAttributesDialogs::SelectedRadio(utils, COL_DLG_DELETE_OPTIONS) + 1;
        if (option >= 1)
            step.Check(suite->SetDeleteColumnOption(static_cast<ITBTableAttrSuite::TBTableColumnDeleteAttr>(option)));
    }
    // A box still mixed was left alone: every column keeps its own alignment.
    if (step.Ok() && suite->CanSetAlignColumnOption() && utils->GetCheckState(WidgetID(kColDlgAlign)) != 1)
        step.Check(suite->SetAlignColumnOption(utils->IsChecked(WidgetID(kColDlgAlign))
                                                   ? TBTableColumnOptions::eColumnBlockAlign
                                                   : TBTableColumnOptions::eColumnNoAlign));
}
