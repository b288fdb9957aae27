/*
 * Answers for the report items that the dynamic menu builds: whether they can be chosen, and what
 * a choice does. Both methods find the panel through the ITBUIPanelMenuUtils on their own boss,
 * from the widget they are handed. DoAction turns the action back into a file with the list the
 * last RebuildMenu left behind, so it has nothing to run until a menu has been built.
 */
#include "TBUICustomReportsActionComponent.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUICustomReportsDynamicMenu.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUICustomReportsActionComponent, kTBUICustomReportsActionComponentImpl)

void TBUICustomReportsActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                          IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBDSVUtils> view(panelMenus ? panelMenus->QueryPanelDSVUtils(widget) : nullptr);
    // The listed actions share one answer, because what matters is the panel and not the item:
    // without a view DoAction would return before running anything.
    for (int32 i = 0; i < states->Length(); ++i) states->SetNthActionState(i, view ? kEnabledAction : kDisabledAction);
}

void TBUICustomReportsActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    if (!panelMenus) return;
    InterfacePtr<ITBProject> project(panelMenus->QueryProject(widget));
    InterfacePtr<ITBDSVUtils> view(panelMenus->QueryPanelDSVUtils(widget));
    if (!project || !view) return;
    // The file the chosen item was built for, not whichever file has its place now.
    IDFile report;
    if (!TBUICustomReportsDynamicMenu::GetBuiltReportFile(action, report)) return;

    UIDRef document;
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    // With no document open the reference stays empty and the report is still run.
    if (front) document = ::GetUIDRef(front.get());
    Utils<ITBTagUtils> tagUtils;
    if (!tagUtils) return;
    PMString error;
    if (!tagUtils->DoCustomReportMenuOption(view.get(), document, report, error)) {
        // The message is finished text, so it must not be looked up as a translation key.
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
    }
}
