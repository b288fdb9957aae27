#include "TBDocObserver.h"

#include "ITBDebugUtils.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBPreferences.h"
#include "TBRefCountedPtr.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

REGISTER_IMPLEMENTATION(TBDocObserver, kTBDocObserverImpl)

int32 TBDocObserver::fInTableToText = 0;

namespace {

constexpr ClassID kObservedTableToTextCmdClass{0xB6A5};

// The protocols on the document, in the order they are attached.
constexpr PMIID kDocumentProtocols[] = {IID_IHIERARCHY_PROTOCOL, IID_ICOMMANDMGR};

InterfacePtr<ISubject> QueryWorkspaceSubject()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISubject> sessionSubject(session, IID_ISUBJECT);
    if (!sessionSubject) return InterfacePtr<ISubject>();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    return InterfacePtr<ISubject>(workspace, IID_ISUBJECT);
}

bool IsProjectRefreshChange(MessageID message)
{
    return message == kTBDeletedRecordsPurgedMessage || message == kTBProjectSynchronisedMessage ||
           message == kTBFieldDefinitionsAdoptedMessage;
}

InterfacePtr<ITBProjectManager> QueryProjectManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

// The rule-field command of a tagged frame; empty when it has none.
PMString ComputedFieldCommand(const UIDRef& item)
{
    PMString command;
    Utils<ITBUtils> utils;
    if (!utils || !utils->GetComputedFieldCommand(item, command)) return PMString();
    return command;
}

}  // namespace

TBDocObserver::TBDocObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

// A document dropped without its closing signal (the documents of an ending session) must
// not leave its observer on the workspace, which outlives it. Its own subject goes with it.
TBDocObserver::~TBDocObserver()
{
    InterfacePtr<ISubject> workspace = QueryWorkspaceSubject();
    if (workspace) workspace->DetachObserver(this, IID_ITBPROJECTMANAGER, IID_ITBDOCOBSERVER);
}

void TBDocObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    if (protocol == IID_IHIERARCHY_PROTOCOL) {
        if (TBPreferences::IsTaggingAndTracking()) HierarchyUpdate(message, subject, protocol, changedBy);
    } else if (protocol == IID_ICOMMANDMGR) {
        CommandManagerUpdate(message, subject, protocol, changedBy);
    } else if (protocol == IID_ITBPROJECTMANAGER) {
        VersionDataUpdate(message, subject, protocol, changedBy);
    }
}

void TBDocObserver::AutoAttach()
{
    CObserver::AutoAttach();
    InterfacePtr<ISubject> document(this, IID_ISUBJECT);
    if (!document) return;
    for (PMIID protocol : kDocumentProtocols)
        if (!document->IsAttached(this, protocol, IID_ITBDOCOBSERVER))
            document->AttachObserver(this, protocol, IID_ITBDOCOBSERVER);

    InterfacePtr<ISubject> workspace = QueryWorkspaceSubject();
    if (workspace && !workspace->IsAttached(this, IID_ITBPROJECTMANAGER, IID_ITBDOCOBSERVER))
        workspace->AttachObserver(this, IID_ITBPROJECTMANAGER, IID_ITBDOCOBSERVER);
}

void TBDocObserver::AutoDetach()
{
    CObserver::AutoDetach();
    InterfacePtr<ISubject> document(this, IID_ISUBJECT);
    for (PMIID protocol : kDocumentProtocols)
        if (document && document->IsAttached(this, protocol, IID_ITBDOCOBSERVER))
            document->DetachObserver(this, protocol, IID_ITBDOCOBSERVER);

    InterfacePtr<ISubject> workspace = QueryWorkspaceSubject();
    if (workspace && workspace->IsAttached(this, IID_ITBPROJECTMANAGER, IID_ITBDOCOBSERVER))
        workspace->DetachObserver(this, IID_ITBPROJECTMANAGER, IID_ITBDOCOBSERVER);
}

void TBDocObserver::VersionDataUpdate(MessageID message, ISubject*, PMIID, void* changedBy)
{
    InterfacePtr<ITBVersionData> versionData(this, IID_ITBVERSIONDATA);
    if (!versionData || !versionData->IsVersioned()) return;
    // The changer of a project change is the project; a save names its command instead,
    // which is never the linked data source.
    ITBProject* linked = versionData->GetDataSourceProject();
    if (!linked || static_cast<void*>(linked) != changedBy) return;
    if (IsProjectRefreshChange(message)) versionData->Process_RefreshInternalData();
}

void TBDocObserver::HierarchyUpdate(MessageID message, ISubject*, PMIID, void* changedBy)
{
    auto* command = static_cast<ICommand*>(changedBy);
    if (!command || message != kItemsAddedToHierarchyMessage || command->GetCommandState() != ICommand::kDone) return;
    // Items moved within the document were counted when they first came in.
    InterfacePtr<IPMUnknown> moveData(command, IID_IHIERARCHYCMDDATA);
    if (moveData) return;
    IncrementPlacedCount(command->GetItemListReference());
}

void TBDocObserver::CommandManagerUpdate(MessageID message, ISubject*, PMIID, void* changedBy)
{
    auto* command = static_cast<ICommand*>(changedBy);
    if (!command || ::GetClass(command) != kObservedTableToTextCmdClass) return;
    if (message == kBeforeDoMessage) ++fInTableToText;
    if (message == kAfterDoMessage) --fInTableToText;
}

void TBDocObserver::IncrementPlacedCount(const UIDList& items)
{
    IDataBase* db = items.GetDataBase();
    if (items.IsEmpty() || !db) return;
    Utils<ITBCommands> commands;
    if (!commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBIncrementPlacedCountCmd(UIDRef(db, db->GetRootUID())));
    InterfacePtr<ITBPlacedCountCmdData> data(command, IID_ITBPLACEDCOUNTCMDDATA);
    if (!command || !data) return;

    // Each frame's field is looked up by the exact names it was tagged with; a frame whose
    // project, record or field is not there is not counted.
    InterfacePtr<ITBProjectManager> projects(QueryProjectManager());
    int32 added = 0;
    for (int32 i = 0; projects && i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        InterfacePtr<ITBPageItemData> tag(item, IID_ITBPAGEITEMDATA);
        if (!tag || tag->GetType() != ITBPageItemData::kFieldFrame) continue;
        InterfacePtr<ITBProject> project(projects->QueryProjectByName(tag->GetProjectName(), 0));
        if (!project) continue;
        TBRefCountedPtr<ITBRecord> record(project->QueryRecord(tag->GetUniqueIdentifier()), kFalse);
        if (!record) continue;
        TBRefCountedPtr<ITBField> field(record->QueryFieldByName(tag->GetFieldName()), kFalse);
        if (!field) continue;
        const PMString text = ComputedFieldCommand(item);
        data->Add(project.get(), record.get(), field.get(), text.IsEmpty() ? nullptr : &text);
        ++added;
    }
    if (added == 0) return;
    // The counts are what the panels show: a failure to count is logged and left in the
    // global error code for the command that placed the items to report.
    const ErrorCode result = commands->ProcessCommand(command);
    if (result == kSuccess) return;
    Utils<ITBDebugUtils> log;
    if (log) log->SuperLog(ITBDebugUtils::kLogError, "Placed counts of %d added items could not be updated (error 0x%x)\n",
                           static_cast<int>(added), static_cast<unsigned>(result));
    ErrorUtils::PMSetGlobalErrorCode(result);
}
