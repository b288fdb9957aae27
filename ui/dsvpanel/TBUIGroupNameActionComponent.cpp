/*
 * Writes the name of the chosen menu action into the edit box that the menu belongs to. The name
 * is asked of the action manager by action ID, so no list of fields is kept here and the actions
 * must be registered under the plain field names.
 */
#include "TBUIGroupNameActionComponent.h"

#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/ITextControlData.h"

REGISTER_IMPLEMENTATION(TBUIGroupNameActionComponent, kTBUIGroupNameActionComponentImpl)

TBUIGroupNameActionComponent::TBUIGroupNameActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

TBUIGroupNameActionComponent::~TBUIGroupNameActionComponent() = default;

void TBUIGroupNameActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                      IPMUnknown*)
{
    for (int32 i = 0; states && i < states->Length(); ++i) states->SetNthActionState(i, kEnabledAction);
}

void TBUIGroupNameActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    if (!actions) return;
    PMString name = actions->GetActionName(action);
    // A field name is data and must reach the box as it is, not looked up as a translation key.
    name.SetTranslatable(kFalse);
    InterfacePtr<IControlView> box(widget, IID_ICONTROLVIEW);
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION);
    // A widget lacking one of the three interfaces is left untouched.
    if (!box || !text || !selection) return;
    text->SetString(name, kTrue, kTrue);
    // The end is a fixed number beyond the length of a usual name, so the text need not be
    // measured.
    selection->SetSelection(0, 32767);
}
