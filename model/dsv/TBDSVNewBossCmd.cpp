#include "TBDSVNewBossCmd.h"

#include "TBDSVViewListInvalHandler.h"

#include "ITBClassFactory.h"
#include "ITBDSVBossID.h"
#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

REGISTER_IMPLEMENTATION(TBDSVNewBossCmd, kTBDSVNewBossCmdImpl)

namespace {

InterfacePtr<IWorkspace> QueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IWorkspace>(session ? session->QueryWorkspace() : nullptr);
}

// One visible column per field, in the project's field order.
void InitialiseFieldViewList(const UIDRef& project, const UIDRef& view)
{
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    Utils<ITBClassFactory> factory;
    if (!fields || !columns || !factory) return;
    columns->EmptyList();
    for (int32 i = 0; i < fields->Length(); ++i) {
        const ITBFieldDefinition* field = fields->GetByIndex(static_cast<uint32>(i));
        if (!field) continue;
        ITBDSVFieldView* column = factory->NewFieldView();
        column->SetName(field->GetName());
        columns->Append(column);
    }
}

}  // namespace

TBDSVNewBossCmd::TBDSVNewBossCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVNewBossCmd::Do()
{
    InterfacePtr<IWorkspace> workspace(QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    InterfacePtr<IBoolData> loadDefaults(this, IID_IBOOLDATA);
    // The item list names the project going in and the new view coming out; a command that
    // fails names nothing.
    const UIDList items = GetItemListReference();
    const auto FailNewView = [this] {
        SetItemList(UIDList());
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
    };
    if (!views || !name || !loadDefaults || items.IsEmpty()) return FailNewView();
    const UIDRef projectRef = items.GetRef(0);
    if (!projectRef.GetDataBase() || projectRef.GetUID() == kInvalidUID) return FailNewView();
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    if (!project) return FailNewView();
    // The project is loaded now when it was not; a project that cannot load gets no view.
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    UIDRef loaded;
    PMString error;
    if (!manager || manager->GetProject(project->GetProjectName(), loaded, error) != kSuccess ||
        loaded != projectRef) {
        if (error.IsEmpty()) return FailNewView();
        SetItemList(UIDList());
        ErrorUtils::PMSetGlobalErrorCode(kFailure, &error);
        return;
    }

    InterfacePtr<ITBDSVBossID> viewClass(project, IID_ITBDSVBOSSID);
    IDataBase* db = views->GetDataBase();
    if (!viewClass || !db) return FailNewView();
    const UID uid = db->NewUID(viewClass->GetDSVBossClass());
    if (uid == kInvalidUID) return FailNewView();
    const UIDRef view(db, uid);
    InterfacePtr<IStringData> viewName(view, IID_ISTRINGDATA);
    InterfacePtr<IIntData> lock(view, IID_IINTDATA);
    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    if (!viewName || !lock || !data) {
        // A view that cannot be made whole is not left behind.
        db->DeleteUID(uid);
        return FailNewView();
    }
    viewName->Set(name->Get());
    lock->Set(0);
    data->SetProjectName(project->GetProjectName());
    InitialiseFieldViewList(projectRef, view);
    if (loadDefaults->Get()) {
        // The defaults are offered, not required: a project without them still gets its view.
        PMString ignored;
        project->LoadViewDefaults(view, ignored);
    }

    views->Append(uid);
    // Undone, the view goes and its panel with it; redone, both come back.
    if (TBDSVViewListInvalHandler* list = TBDSVViewListInvalHandler::Get(view)) list->AddView(view, true);
    SetItemList(UIDList(view));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBDSVNewBossCmd::DoNotify()
{
    InterfacePtr<IWorkspace> workspace(QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (subject) subject->Change(MessageID{kTBDSVNewBossCmdBoss.Get()}, IID_ITBDSVBOSSLIST, this);
}
