/*
 * Enables the snippet menu's items and, when one is chosen, writes its Lua source into the text
 * widget. The action's name is the link between the two: RebuildMenu registers it, DoAction reads
 * it back from the action manager, and SnippetFor finds the source under it. Nothing is stored
 * here between calls.
 */
#include "TBUIReportLUAActionComponent.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIReportLUADynamicMenu.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIReportLUAActionComponent, kTBUIReportLUAActionComponentImpl)

void TBUIReportLUAActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                      IPMUnknown*)
{
    if (!states) return;
    for (int32 i = 0; i < states->Length(); ++i) states->SetNthActionState(i, kEnabledAction);
}

void TBUIReportLUAActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    if (!actions) return;
    const PMString name = actions->GetActionName(action);
    InterfacePtr<IControlView> box(widget, IID_ICONTROLVIEW);
    InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION);
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    if (!box || !selection || !text || !parent) return;
    // The edit utilities sit on some parent of the text widget, not on the widget itself. The
    // query returns a counted reference as an untyped pointer, which the InterfacePtr takes over
    // and releases.
    InterfacePtr<ITBUIUtils> utils(static_cast<ITBUIUtils*>(parent->QueryParentFor(IID_ITBUIUTILS)));
    if (!utils) return;
    const PMString source = TBUIReportLUADynamicMenu::SnippetFor(name);
    if (utils->ReplaceSelectedText(box->GetWidgetID(), source) != kSuccess) return;
    // The replacement comes back selected; the user goes on typing after the snippet.
    int32 start = 0;
    int32 end = 0;
    // If 25 characters went in at position 10, the selection comes back as 10 to 35 and becomes a
    // caret at 35. Left selected, the snippet would be overwritten by the next key typed.
    selection->GetSelection(start, end);
    selection->SetSelection(end, end);
}
