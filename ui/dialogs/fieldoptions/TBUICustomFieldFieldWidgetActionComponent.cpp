/*
 * Puts the text of a chosen insertion menu entry into the edit box the menu was opened for. The
 * text is read back from the action manager as the action's name, so no table from action IDs to
 * names is kept here. DoAction looks for field format dialog data among the widget's parents:
 * where it is found the name goes in unchanged, otherwise DoCommandAction first tries to make a
 * call of it. Both ways end in InsertIntoEditBox.
 */
#include "TBUICustomFieldFieldWidgetActionComponent.h"

#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUICustomFieldFieldWidgetActionComponent, kTBUICustomFieldFieldWidgetActionComponentImpl)

namespace {

// Gives an empty text when there is no action manager, so callers need no check of their own.
PMString CustomFieldMenuActionName(ActionID action)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    return actions ? TBUIUntranslated(actions->GetActionName(action)) : TBUIUntranslated(PMString());
}

}  // namespace

void TBUICustomFieldFieldWidgetActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states,
                                                                   const PMPoint&, IPMUnknown*)
{
    if (!states) return;
    for (int32 i = 0; i < states->Length(); ++i) states->SetNthActionState(i, kEnabledAction);
}

void TBUICustomFieldFieldWidgetActionComponent::DoAction(IActiveContext* context, ActionID action,
                                                         const PMPoint& mousePoint, IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    if (!parent) return;
    InterfacePtr<ITBUIFieldFormatDlgData> data(
        static_cast<ITBUIFieldFormatDlgData*>(parent->QueryParentFor(IID_ITBUIFIELDFORMATDLGDATA)));
    if (!data) {
        DoCommandAction(context, action, mousePoint, widget);
        return;
    }
    // A field name goes in as it is: no quotes, no brackets.
    InsertIntoEditBox(widget, CustomFieldMenuActionName(action));
}

void TBUICustomFieldFieldWidgetActionComponent::DoCommandAction(IActiveContext*, ActionID action, const PMPoint&,
                                                                IPMUnknown* widget)
{
    PMString text = CustomFieldMenuActionName(action);
    if (Utils<ITBUtils> model; model) {
        ITBUtils::StringList names, descriptions, parameters, examples;
        // The dynamic menu fills its command entries from this same list, asked for with the same
        // last argument, so an entry made there is found again here by its name.
        model->GetAvailableFunctionList(names, descriptions, parameters, examples, 1);
        for (size_t i = 0; i < names.size(); ++i) {
            // The first equal name ends the search: an entry NAME whose parameter text is "a, b"
            // becomes "NAME(a, b)", and one without parameters becomes "NAME()". A text that
            // matches no function goes in without brackets.
            if (names[i] != text) continue;
            text.Append(PMString("(", PMString::kDontTranslateDuringCall));
            text.Append(parameters[i]);
            text.Append(PMString(")", PMString::kDontTranslateDuringCall));
            break;
        }
    }
    InsertIntoEditBox(widget, TBUIUntranslated(text));
}

void TBUICustomFieldFieldWidgetActionComponent::InsertIntoEditBox(IPMUnknown* widget, const PMString& text)
{
    InterfacePtr<IControlView> box(widget, IID_ICONTROLVIEW);
    InterfacePtr<ITextControlData> content(widget, IID_ITEXTCONTROLDATA);
    InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION);
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    if (!box || !content || !selection || !parent) return;
    InterfacePtr<ITBUIUtils> utils(static_cast<ITBUIUtils*>(parent->QueryParentFor(IID_ITBUIUTILS)));
    // The utilities address the box by its widget ID, so they have to be those of a parent of this
    // box.
    if (utils) utils->ReplaceSelectedText(box->GetWidgetID(), text);
}
