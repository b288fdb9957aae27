#include "TBStartupShutdownService.h"

#include "ITBClassFactory.h"
#include "ITBPasteWarning.h"
#include "ITBPreferences.h"
#include "TBID.h"
#include "TBIdleTaskManager.h"
#include "TBPostStartupIdler.h"
#include "commands/ICommandInterceptor.h"
#include "database/DBUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

REGISTER_IMPLEMENTATION(TBStartupShutdownService, kTBStartupShutdownServiceImpl)

namespace {

void AttachWorkspaceInvalHandler(IDataBase* db)
{
    Utils<ITBClassFactory> factory;
    if (factory) DBUtils::AttachInvalHandler(db, factory->NewPlaceCountInvalHandler(), kTBPlaceCountInvalHandlerID);
}

void DetachWorkspaceInvalHandler(IDataBase* db)
{
    if (DBUtils::GetInvalHandler(db, kTBPlaceCountInvalHandlerID))
        DBUtils::DetachInvalHandler(db, kTBPlaceCountInvalHandlerID);
}

void QueuePostStartupIdler()
{
    auto* idler = new TBPostStartupIdler();
    if (!TBIdleTaskManager::AddIdler(idler)) delete idler;
}

}  // namespace

TBStartupShutdownService::TBStartupShutdownService(IPMUnknown* boss) : CPMUnknown<IStartupShutdownService>(boss) {}

void TBStartupShutdownService::Startup()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return;

    AttachWorkspaceInvalHandler(session->GetWorkspaceDataBase());
    TBIdleTaskManager::InstallIdleTask();

    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences) return;
    preferences->Cache();
    QueuePostStartupIdler();

    InterfacePtr<IObserver> documentList(session, IID_ITBDOCUMENTLISTOBSERVER);
    if (documentList) documentList->AutoAttach();
    InterfacePtr<ICommandInterceptor> interceptor(session, IID_ITBCOMMANDINTERCEPTOR);
    if (interceptor) interceptor->InstallSelf();

    Utils<ITBPasteWarning> pasteWarning;
    if (pasteWarning) pasteWarning->Setup();
}

void TBStartupShutdownService::Shutdown()
{
    TBIdleTaskManager::UninstallIdleTask();

    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return;

    DetachWorkspaceInvalHandler(session->GetWorkspaceDataBase());

    InterfacePtr<IObserver> documentList(session, IID_ITBDOCUMENTLISTOBSERVER);
    if (documentList) documentList->AutoDetach();
    InterfacePtr<ICommandInterceptor> interceptor(session, IID_ITBCOMMANDINTERCEPTOR);
    if (interceptor) interceptor->DeinstallSelf();
}
