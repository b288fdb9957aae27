#include "TBDSVUtils.h"

#include "ITBDSVData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

TBDSVUtils::TBDSVUtils(IPMUnknown* boss) : CPMUnknown<ITBDSVUtils>(boss) {}

ITBProject* TBDSVUtils::QueryProject() const
{
    InterfacePtr<ITBDSVData> data(this, IID_ITBDSVDATA);
    if (!data || data->GetProjectName().empty()) return nullptr;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return nullptr;
    return manager->QueryProjectByName(data->GetProjectName(), kFalse);
}

void TBDSVUtils::StartupPanel(bool16, bool16, bool16)
{
    InterfacePtr<ITBProject> project(QueryProject());
    fStarted = project ? kTrue : kFalse;
}

REGISTER_IMPLEMENTATION(TBDSVUtils, kTBDSVUtilsImpl)
