#include "TBUIVersionsPrefsMenuUtils.h"

#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIVersionsPanelObserver.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIVersionsPrefsMenuUtils, kTBUIVersionsPrefsMenuUtilsImpl)

ITBProject* TBUIVersionsPrefsMenuUtils::QueryProject(IPMUnknown*) const
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    ITBProject* project = versions ? versions->GetDataSourceProject() : nullptr;
    if (project) project->AddRef();
    return project;
}

ITBProjectUtils* TBUIVersionsPrefsMenuUtils::QueryProjectUtils(IPMUnknown* widget) const
{
    InterfacePtr<ITBProject> project(QueryProject(widget));
    return project ? static_cast<ITBProjectUtils*>(project->QueryInterface(IID_ITBPROJECTUTILS)) : nullptr;
}

void TBUIVersionsPrefsMenuUtils::RemoveDynamicActions(ActionID first, ActionID last) const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!actions || !menus) return;
    for (uint32 id = first.Get(); id <= last.Get() && id >= first.Get(); ++id) {
        if (actions->IsValidAction(ActionID(id))) actions->RemoveAction(ActionID(id));
        menus->RemoveMenuItem(ActionID(id));
        if (id == 0xffffffff) break;
    }
}
