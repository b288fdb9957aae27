#include "TBDeletedRecordItems.h"

#include "ITBCommands.h"
#include "ITBErrorUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRuleFacade.h"
#include "ITBTagProcessorRuns.h"
#include "TBError.h"

#include "base/PMString.h"
#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterSpreadList.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

#include <unordered_set>
#include <vector>

namespace {

ITBProject* QueryOpenDataSource(const PMString& name)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

ITBTagProcessorRuns::FieldSources CollectFields(const UIDRef& item)
{
    Utils<ITBTagProcessorRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    ITBTagProcessorRuns::FieldSources fields;
    runs->CollectFieldSourcesOfFrames(item, fields);
    return fields;
}

// A failure is told by the result alone: the global error code is left at success.
bool DeleteItem(const UIDRef& item)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
    if (!command) return false;
    const ErrorCode result = commands->ProcessCommand(command, kFalse, nullptr);
    if (result == kSuccess) return true;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

// One set for every spread: an item met twice is damage as much as a loop. True when an item
// came round again.
bool WalkSpreads(IDataBase* db, const std::vector<UID>& spreads, const PMString& dataSourceName, int32& count,
                 bool16 countOnly, std::unordered_set<uint32>& walked)
{
    bool damaged = false;
    for (UID spread : spreads)
        damaged |= TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords_WalkHierarchy(
            UIDRef(db, spread), dataSourceName, count, countOnly, walked);
    return damaged;
}

void ReportDamage(const UIDRef& document)
{
    InterfacePtr<IDocument> open(document, IID_IDOCUMENT);
    const PMString name = open ? open->GetName() : PMString();
    PMString message;
    if (Utils<ITBErrorUtils> errors; errors) errors->GetErrorString(kTBDocumentItemLoopErr, message, &name);
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

}  // namespace

ErrorCode TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords(const UIDRef& document,
                                                                             const PMString& dataSourceName,
                                                                             int32& count, bool16 countOnly)
{
    IDataBase* db = document.GetDataBase();
    std::vector<UID> spreads;
    InterfacePtr<ISpreadList> spreadList(document, IID_ISPREADLIST);
    for (int32 i = 0; spreadList && i < spreadList->GetSpreadCount(); ++i)
        spreads.push_back(spreadList->GetNthSpreadUID(i));
    std::vector<UID> masters;
    InterfacePtr<IMasterSpreadList> masterList(document, IID_IMASTERSPREADLIST);
    for (int32 i = 0; masterList && i < masterList->GetMasterSpreadCount(); ++i)
        masters.push_back(masterList->GetNthMasterSpreadUID(i));
    std::unordered_set<uint32> walked;
    bool damaged = WalkSpreads(db, spreads, dataSourceName, count, countOnly, walked);
    damaged |= WalkSpreads(db, masters, dataSourceName, count, countOnly, walked);
    if (damaged) ReportDamage(document);
    return kSuccess;
}

// A stored document's tree is whatever its file says: it may go round in a loop or be deeper
// than any stack, so the walk keeps its own stack and passes no item twice.
bool TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords_WalkHierarchy(
    const UIDRef& top, const PMString& dataSourceName, int32& count, bool16 countOnly,
    std::unordered_set<uint32>& walked)
{
    IDataBase* db = top.GetDataBase();
    bool damaged = false;
    std::vector<UID> pending{top.GetUID()};
    while (!pending.empty()) {
        const UIDRef item(db, pending.back());
        pending.pop_back();
        if (!walked.insert(item.GetUID().Get()).second) {
            damaged = true;
            continue;
        }
        InterfacePtr<ITBRuleFacade> rules(item, IID_ITBRULEFACADE);
        if (rules && rules->HasAppliedRule() && DeletePageItemIfNecessary(item, dataSourceName, countOnly)) {
            ++count;
            continue;
        }
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) continue;
        // Children are listed before any is walked: walking one may delete it. Taken from the
        // back, the first child is walked next.
        std::vector<UID> children;
        for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) children.push_back(hierarchy->GetChildUID(i));
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return damaged;
}

bool16 TBDeletedRecordItems::DeletePageItemIfNecessary(const UIDRef& item, const PMString& dataSourceName,
                                                       bool16 countOnly)
{
    InterfacePtr<ITBProject> dataSource(QueryOpenDataSource(dataSourceName));
    if (!dataSource) return kFalse;
    bool deadFieldFound = false;
    for (const auto& [source, key] : CollectFields(item)) {
        if (source != dataSourceName) continue;
        ITBRecord* record = dataSource->FindRecord(key);
        if (record && record->GetSynchroniseStatus() != ITBRecord::kDeleted) return kFalse;
        deadFieldFound = true;
    }
    if (!deadFieldFound) return kFalse;
    if (countOnly) return kTrue;
    return DeleteItem(item) ? kTrue : kFalse;
}
