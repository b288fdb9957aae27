/*
 * Resolves a panel's view by name and reaches the view's interfaces and project from there.
 * Nothing is cached: each query goes through GetDSVUIDRef again, so a changed panel text takes
 * effect on the next call.
 */
#include "TBPanelUtils.h"

#include "ITBDSVBossList.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/ITextControlData.h"

REGISTER_IMPLEMENTATION(TBPanelUtils, kTBPanelUtilsImpl)

UIDRef TBPanelUtils::GetDSVUIDRef() const
{
    InterfacePtr<ITextControlData> name(this, IID_ITEXTCONTROLDATA);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    // The empty UIDRef has no database, which is what the callers test to recognise a panel
    // without a view.
    if (!name || !views) return UIDRef();
    return views->GetByName(name->GetString());
}

ITBDSVFieldViewList* TBPanelUtils::QueryDSVFieldViewList() const
{
    const UIDRef view = GetDSVUIDRef();
    if (!view.GetDataBase()) return nullptr;
    // forget() keeps the pointer from releasing its reference on return; the caller takes it over.
    return InterfacePtr<ITBDSVFieldViewList>(view, IID_ITBDSVFIELDVIEWLIST).forget();
}

ITBDSVUtils* TBPanelUtils::QueryDSVUtils() const
{
    const UIDRef view = GetDSVUIDRef();
    if (!view.GetDataBase()) return nullptr;
    return InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS).forget();
}

ITBProject* TBPanelUtils::QueryProject() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryDSVUtils());
    return utils ? utils->QueryProject() : nullptr;
}

ITBProjectUtils* TBPanelUtils::QueryProjectUtils() const
{
    // Holds the project's reference only for this lookup; the returned interface carries its own.
    InterfacePtr<ITBProject> project(QueryProject());
    if (!project) return nullptr;
    return InterfacePtr<ITBProjectUtils>(project, IID_ITBPROJECTUTILS).forget();
}

ITBTableController* TBPanelUtils::QueryTableController() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryDSVUtils());
    return utils ? utils->QueryTableController() : nullptr;
}
