#include "TBUIVersionsPrefsActionComponent.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "TBUIVersionsPrefsDynamicFieldMenu.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIVersionsPrefsActionComponent, kTBUIVersionsPrefsActionComponentImpl)

namespace {

bool PrefsActionIsMoreItem(IPMUnknown* owner, ActionID action)
{
    return action.Get() == TBUIVersionsPrefsDynamicFieldMenu::kLastAction &&
           TBUIVersionsPrefsDynamicFieldMenu::HasMoreFields(owner);
}

}  // namespace

void TBUIVersionsPrefsActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                          IPMUnknown*)
{
    for (int32 n = 0; states && n < states->Length(); ++n)
        states->SetNthActionState(n, PrefsActionIsMoreItem(this, states->GetNthAction(n)) ? kDisabledAction
                                                                                          : kEnabledAction);
}

void TBUIVersionsPrefsActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    if (!actions || PrefsActionIsMoreItem(this, action)) return;
    const PMString name = TBUIUntranslated(actions->GetActionName(action));
    InterfacePtr<IControlView> box(widget, IID_ICONTROLVIEW);
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    if (!box || !text || !parent) return;
    InterfacePtr<ITBUIUtils> utils(static_cast<ITBUIUtils*>(parent->QueryParentFor(IID_ITBUIUTILS)));
    if (!utils) return;
    const WidgetID id = box->GetWidgetID();
    PMString joined = TBUIUntranslated(utils->GetText(id));
    if (!joined.IsEmpty()) joined.Append(TBUIUntranslated(PMString(",")));
    joined.Append(name);
    utils->SetUntranslatedText(id, joined, kTrue);
}
