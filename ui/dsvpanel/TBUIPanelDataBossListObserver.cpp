#include "TBUIPanelDataBossListObserver.h"

#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBUIDSVResourceDefs.h"
#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "TBUIID.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/RsrcSpec.h"

REGISTER_IMPLEMENTATION(TBUIPanelDataBossListObserver, kTBUIPanelDataBossListObserverImpl)

namespace {

ISubject* PanelListQueryWorkspaceSubject()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return workspace ? static_cast<ISubject*>(workspace->QueryInterface(IID_ISUBJECT)) : nullptr;
}

// A panel on the view, under `name`.
void PanelListOpenPanelOfView(const UIDRef& view, const PMString& name)
{
    InterfacePtr<ITBUIDSVResourceDefs> definitions(view, IID_ITBUIDSVRESOURCEDEFS);
    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    Utils<ITBUIPanelUtilities> panels;
    if (!definitions || !data || !project || !panels) return;
    RsrcSpec resource;
    definitions->GetPanelResource(resource);
    InterfacePtr<IControlView> panel(panels->CreatePanel(resource, ::GetUIDRef(project.get()), name, kTrue));
}

void PanelListOpenPanel(ICommand* command)
{
    InterfacePtr<IBoolData> show(command, IID_ITBSHOWNEWVIEWDATA);
    InterfacePtr<IStringData> name(command, IID_ISTRINGDATA);
    if (!show || !show->Get() || !name || command->GetItemListReference().IsEmpty()) return;
    PanelListOpenPanelOfView(command->GetItemListReference().GetRef(0), name->Get());
}

// A view undo or redo brought back shows in a panel again, under its own name.
void PanelListReopenPanel(const UIDRef& view)
{
    Utils<ITBUIPanelUtilities> panels;
    ActionID action;
    WidgetID widget;
    if (!panels || panels->FindPanelOfView(view, action, widget)) return;
    InterfacePtr<IStringData> name(view, IID_ISTRINGDATA);
    if (name) PanelListOpenPanelOfView(view, name->Get());
}

void PanelListClosePanel(ICommand* command)
{
    if (command->GetItemListReference().IsEmpty()) return;
    const UIDRef view = command->GetItemListReference().GetRef(0);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    Utils<ITBUIPanelUtilities> panels;
    if (utils && panels) panels->ClosePanelOfView(view);
}

}  // namespace

TBUIPanelDataBossListObserver::TBUIPanelDataBossListObserver(IPMUnknown* boss)
    : CObserver(boss, IID_ITBUIPANELLISTOBSERVER)
{
}

void TBUIPanelDataBossListObserver::AutoAttach()
{
    InterfacePtr<ISubject> subject(PanelListQueryWorkspaceSubject());
    if (subject && !subject->IsAttached(this, IID_ITBDSVBOSSLIST, GetAttachIID()))
        subject->AttachObserver(this, IID_ITBDSVBOSSLIST, GetAttachIID());
}

void TBUIPanelDataBossListObserver::AutoDetach()
{
    InterfacePtr<ISubject> subject(PanelListQueryWorkspaceSubject());
    if (subject) subject->DetachObserver(this, IID_ITBDSVBOSSLIST, GetAttachIID());
}

void TBUIPanelDataBossListObserver::Update(MessageID message, ISubject*, PMIID, void* changedBy)
{
    if (!changedBy) return;
    // Undo and redo name the view itself: no command runs then.
    if (message == kTBDSVViewRestoredMessage) {
        PanelListReopenPanel(*static_cast<const UIDRef*>(changedBy));
        return;
    }
    if (message == kTBDSVViewRemovedMessage) {
        if (Utils<ITBUIPanelUtilities> panels; panels) panels->ClosePanelOfView(*static_cast<const UIDRef*>(changedBy));
        return;
    }
    auto* command = static_cast<ICommand*>(changedBy);
    if (message == MessageID{kTBDSVNewBossCmdBoss.Get()})
        PanelListOpenPanel(command);
    else if (message == MessageID{kTBDSVDeleteBossCmdBoss.Get()})
        PanelListClosePanel(command);
}
