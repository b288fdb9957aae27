/*
 * Carries out a choice from the XSL snippet menu. The action's name, as registered by
 * TBUIFunctionDynamicMenu, is the key to the snippet text, which then replaces the selection in
 * the text box the menu belongs to.
 */
#include "TBUIFunctionActionComponent.h"

#include "ITBUIUtils.h"
#include "TBUIFunctionDynamicMenu.h"
#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IWidgetParent.h"

REGISTER_IMPLEMENTATION(TBUIFunctionActionComponent, kTBUIFunctionActionComponentImpl)

void TBUIFunctionActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                     IPMUnknown*)
{
    if (!states) return;
    for (int32 i = 0; i < states->Length(); ++i) states->SetNthActionState(i, kEnabledAction);
}

void TBUIFunctionActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    // The widget passed in is the text box itself; its ID tells the utilities which box to change.
    InterfacePtr<IControlView> box(widget, IID_ICONTROLVIEW);
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    if (!actions || !box || !parent) return;
    // The utilities are looked for up the widget's parents, and the reference gained is released
    // by the InterfacePtr.
    InterfacePtr<ITBUIUtils> utils(static_cast<ITBUIUtils*>(parent->QueryParentFor(IID_ITBUIUTILS)));
    if (!utils) return;
    // The name must match the snippet table exactly, since an unknown one yields an empty text.
    utils->ReplaceSelectedText(box->GetWidgetID(), TBUIFunctionDynamicMenu::SnippetFor(actions->GetActionName(action)));
}
