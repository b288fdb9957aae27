#pragma once
// What the user interface's tests declare beside the plug-in: a plug-in of resources only
// (classes built from others' implementations, views), and a modeless dialog of a resource
// opened in the running host, and the steps of its scripted user.

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "user/DialogScript.h"

// `Resources` is the function that declares the plug-in's resources.
template <const PlugInResources& (*Resources)()>
class ResourcesOnlyPlugIn : public PlugIn {
public:
    ResourcesOnlyPlugIn() : PlugIn(Resources, &NoImplementations) {}

private:
    static InterfaceFactory*& NoImplementations()
    {
        static InterfaceFactory* head = nullptr;
        return head;
    }
};

// The open dialog (borrowed: the dialog manager holds it until it is closed), or nil.
inline IDialog* OpenModelessDialog(PluginID plugin, RsrcID resource)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog =
        dialogs ? dialogs->CreateNewDialog(RsrcSpec("", plugin, kViewRsrcType, resource), IDialog::kModeless) : nullptr;
    return dialog && dialog->Open() ? dialog : nullptr;
}

// One step of the scripted user.
inline DialogStep StepOf(DialogStep::Kind kind, WidgetID widget = kInvalidWidgetID, const PMString& text = PMString())
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    step.fText = text;
    return step;
}
