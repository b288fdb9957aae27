/*
 * Shows the front data source panel's name, record counts and lock, and writes back the lock
 * alone. Both dialog methods find the front panel for themselves through QueryFrontPanelView, so
 * no view is held between opening the dialog and OK.
 */
#include "TBUIPanelOptionsDialogController.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIUtils.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <string>
#include <utility>

REGISTER_IMPLEMENTATION(TBUIPanelOptionsDialogController, kTBUIPanelOptionsDialogControllerImpl)

namespace {

// The view utilities of the front data source panel (one reference), or nil.
ITBDSVUtils* QueryFrontPanelView()
{
    Utils<ITBUIPanelUtilities> panels;
    UIDRef view;
    if (!panels || !panels->GetFrontDSVUIDRef(view) || !view.GetDataBase()) return nullptr;
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    // Passes the reference on instead of releasing it at the end of the scope; both callers put
    // the result straight into an InterfacePtr, which releases it.
    return utils.forget();
}

// A sorted and filtered view showing 3 of 10 records gives "3 of 10 records; sorted, filtered".
// With no state set the text ends after "records". The total is 0 when the record list cannot be
// had.
std::string PanelOptionsShown(ITBDSVUtils& view)
{
    TBRefCountedList<ITBRecord> shown;
    view.GetRecords(shown);
    InterfacePtr<ITBProject> project(view.QueryProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    std::string text =
        std::to_string(shown.Length()) + " of " + std::to_string(records ? records->Length() : 0) + " records";
    std::string states;
    for (const auto& [on, word] :
         {std::pair{view.IsSorted(), "sorted"}, {view.IsGrouped(), "grouped"}, {view.IsFiltered(), "filtered"}})
        if (on) states += (states.empty() ? "" : ", ") + std::string(word);
    return states.empty() ? text : text + "; " + states;
}

}  // namespace

void TBUIPanelOptionsDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<ITBDSVUtils> view(QueryFrontPanelView());
    const auto show = [&utils](const WidgetID& id, const std::string& text) {
        utils->SetUntranslatedText(id, TBUIUntranslated(PMString(text.c_str(), PMString::kDontTranslateDuringCall)),
                                   kTrue);
    };
    show(kTBUIPanelOptionsNameWidgetID, view ? view->GetName().GetUTF8String() : "no data source panel is open");
    show(kTBUIPanelOptionsShownWidgetID, view ? PanelOptionsShown(*view) : std::string());
    // Without a panel the box is cleared and then disabled, so it shows no lock that belongs to
    // nothing.
    utils->SetChecked(kTBUIPanelOptionsLockWidgetID, view && view->IsLocked(), kFalse);
    utils->EnableWidget(kTBUIPanelOptionsLockWidgetID, view != nullptr);
}

void TBUIPanelOptionsDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVUtils> view(QueryFrontPanelView());
    if (!utils || !view) return;
    const bool lock = utils->IsChecked(kTBUIPanelOptionsLockWidgetID);
    // Calls SetLock only on a difference, so OK with the box as it was leaves the view untouched.
    // Comparing with kFalse first makes both sides plain bools.
    if (lock != (view->IsLocked() != kFalse)) view->SetLock(lock ? 1 : 0);
}
