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

void PanelListOpenPanel(ICommand* command)
{
    InterfacePtr<IBoolData> show(command, IID_ITBSHOWNEWVIEWDATA);
    InterfacePtr<IStringData> name(command, IID_ISTRINGDATA);
    if (!show || !show->Get() || !name || command->GetItemListReference().IsEmpty()) return;
    const UIDRef view = command->GetItemListReference().GetRef(0);
    InterfacePtr<ITBUIDSVResourceDefs> definitions(view, IID_ITBUIDSVRESOURCEDEFS);
    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    Utils<ITBUIPanelUtilities> panels;
    if (!definitions || !data || !project || !panels) return;
    RsrcSpec resource;
    definitions->GetPanelResource(resource);
    InterfacePtr<IControlView> panel(panels->CreatePanel(resource, ::GetUIDRef(project.get()), name->Get(), kTrue));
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
    auto* command = static_cast<ICommand*>(changedBy);
    if (!command) return;
    if (message == MessageID{kTBDSVNewBossCmdBoss.Get()})
        PanelListOpenPanel(command);
    else if (message == MessageID{kTBDSVDeleteBossCmdBoss.Get()})
        PanelListClosePanel(command);
}
