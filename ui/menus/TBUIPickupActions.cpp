#include "TBUIPickupActions.h"

#include "TBUIActionComponent.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTextUtils.h"
#include "ITBUpdateSuite.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "TBUIID.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "user/CAlert.h"

namespace {

const char* const kPickupActionsBrightwickKeyword = "Brightwickpickup";

struct PickupActionsSelection {
    UIDRef fProject;
    UIDRef fView;
};

// The panel selection's data source and view; false when no panel has a selection.
bool PickupActionsPanelSelection(PickupActionsSelection& selection)
{
    Utils<ITBDSVUtilities> views;
    return views && views->GetSelectedProjectAndDSV(selection.fProject, selection.fView);
}

// The panel selection whose view has its utilities; otherwise the make-a-selection alert.
bool PickupActionsSelectedView(PickupActionsSelection& selection)
{
    const PMString makeASelection("0x53500kTBMakeASelectionTextKey");
    if (!PickupActionsPanelSelection(selection) || !InterfacePtr<ITBDSVUtils>(selection.fView, IID_ITBDSVUTILS)) {
        CAlert::InformationAlert(makeASelection);
        return false;
    }
    return true;
}

void PickupActionsAlertNoPanelSelection()
{
    CAlert::InformationAlert(PMString("Please make a panel selection to indicate which data source to use",
                                      PMString::kDontTranslateDuringCall));
}

template <class Suite>
InterfacePtr<Suite> PickupActionsActiveSuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<Suite>(selection ? selection->template QueryActiveSuite<Suite>() : nullptr);
}

void PickupActionsAutoPickup()
{
    PickupActionsSelection selection;
    switch (TBUIPickupActions::GetAutoPickupVariant()) {
        case 1: {
            if (!PickupActionsPanelSelection(selection)) return PickupActionsAlertNoPanelSelection();
            InterfacePtr<ITBProject> project(selection.fProject, IID_ITBPROJECT);
            Utils<ITBTextUtils> text;
            InterfacePtr<ITBSelectionSuite> suite(project && text ? text->QueryOvtarSelectionSuite() : nullptr);
            if (suite && suite->CanAutoPickup() == 1) suite->AutoPickup(project, PMString(), PMString(), 0);
            return;
        }
        case 2: {
            if (!PickupActionsPanelSelection(selection)) return PickupActionsAlertNoPanelSelection();
            InterfacePtr<ITBProject> project(selection.fProject, IID_ITBPROJECT);
            if (Utils<ITBTextUtils> text; project && text)
                text->DoLumivarTablePickup(TBUIActionComponent::GetFrontDocumentUIDRef(), project);
            return;
        }
        default: {
            if (!PickupActionsSelectedView(selection)) return;
            IDialog* dialog = TBUIActionComponent::CreatePluginDialog(kTBUIPickupDialogRsrcID.Get());
            IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
            InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
            InterfacePtr<IUIDData> data(panel, IID_IUIDDATA);
            if (!controller || !data) {
                if (dialog) dialog->Close();
                return;
            }
            data->Set(selection.fView);
            dialog->Open();
            return;
        }
    }
}

// A table's selected rows and columns, put back after its rows may have been rebuilt: a row
// still in the table, else the row that shows the same record.
class PickupActionsTableSelection {
public:
    explicit PickupActionsTableSelection(ITBTableController* table) : fColumns(table->GetSelectedColumns())
    {
        table->GetSelectedRows(fRows, nullptr, nullptr, -1);
    }
    void Apply(ITBTableController* table) const
    {
        table->SelectRow(-1, kFalse);
        for (int32 i = 0; i < fRows.Length(); ++i) {
            const TBTableRow* row = fRows.GetAt(i);
            int32 index = table->IndexOfRow(row);
            for (int32 n = 0; index < 0 && row->GetRowRecord() && n < table->GetNumberOfRows(); ++n)
                if (table->GetRow(n) && table->GetRow(n)->GetRowRecord() == row->GetRowRecord()) index = n;
            if (index >= 0) table->SelectRow(index, kTrue);
        }
        table->SetSelectedColumns(fColumns);
    }

private:
    TBRefCountedList<TBTableRow> fRows;
    K2Vector<int32> fColumns;
};

// The panel's selected rows and columns come back after the pickup, whether or not it ran.
void PickupActionsAutoPickupKeepingSelection()
{
    PickupActionsSelection selection;
    if (!PickupActionsSelectedView(selection)) return;
    InterfacePtr<ITBProject> project(selection.fProject, IID_ITBPROJECT);
    if (!project) return;
    InterfacePtr<ITBDSVUtils> utils(selection.fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    if (!table) return;
    PickupActionsTableSelection kept(table);
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (suite && suite->CanAutoPickup() == 1) suite->AutoPickup(project, PMString(), PMString(), 1);
    kept.Apply(table);
}

void PickupActionsBrightwickPickup()
{
    PickupActionsSelection selection;
    if (!PickupActionsPanelSelection(selection)) {
        CAlert::ErrorAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    InterfacePtr<ITBProject> project(selection.fProject, IID_ITBPROJECT);
    const PMString keyword(kPickupActionsBrightwickKeyword, PMString::kDontTranslateDuringCall);
    if (InterfacePtr<ITBSelectionSuite> suite = PickupActionsActiveSuite<ITBSelectionSuite>();
        suite && suite->CanPopulatePageItems()) {
        suite->AutoPickup(project, keyword, keyword, 0);
        return;
    }
    if (Utils<ITBTextUtils> text; text)
        text->DoBrightwickPickup(TBUIActionComponent::GetFrontDocumentUIDRef(), project);
}

}  // namespace

int32 TBUIPickupActions::GetAutoPickupVariant()
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    int32 variant = 0;
    if (!settings || !settings->GetKeyValueAsInt(PMString("AutoPickupVariant"), variant, PMString("Tabrova")))
        return 0;
    return variant;
}

bool TBUIPickupActions::Perform(TBUIActionComponent&, ActionID action)
{
    switch (action.Get()) {
        case 0x8cc01:
            PickupActionsAutoPickup();
            return true;
        case 0x146c23:
            PickupActionsAutoPickupKeepingSelection();
            return true;
        case 0x146c26:
            PickupActionsBrightwickPickup();
            return true;
        case 0x8ccd6:
        case 0x146c55:
            if (InterfacePtr<ITBUpdateSuite> suite = PickupActionsActiveSuite<ITBUpdateSuite>();
                suite && suite->CanDoVessamarkUpdate() == 1) {
                if (action.Get() == 0x8ccd6)
                    suite->DoVessamarkPriceUpdate();
                else
                    suite->DoTorvickPickup(PMString(), PMString());
            }
            return true;
        default:
            return false;
    }
}
