#include "TBDeletedRecordItems.h"

#include "ITBCommands.h"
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
#include "layout/IHierarchy.h"
#include "layout/IMasterSpreadList.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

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

void WalkSpreads(IDataBase* db, const std::vector<UID>& spreads, const PMString& dataSourceName, int32& count,
                 bool16 countOnly)
{
    for (UID spread : spreads)
        TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords_WalkHierarchy(
            UIDRef(db, spread), dataSourceName, count, countOnly);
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
    WalkSpreads(db, spreads, dataSourceName, count, countOnly);

    std::vector<UID> masters;
    InterfacePtr<IMasterSpreadList> masterList(document, IID_IMASTERSPREADLIST);
    for (int32 i = 0; masterList && i < masterList->GetMasterSpreadCount(); ++i)
        masters.push_back(masterList->GetNthMasterSpreadUID(i));
    WalkSpreads(db, masters, dataSourceName, count, countOnly);
    return kSuccess;
}

ErrorCode TBDeletedRecordItems::RemovePageItemsThatContainOnlyDeletedRecords_WalkHierarchy(
    const UIDRef& item, const PMString& dataSourceName, int32& count, bool16 countOnly)
{
    InterfacePtr<ITBRuleFacade> rules(item, IID_ITBRULEFACADE);
    if (rules && rules->HasAppliedRule() && DeletePageItemIfNecessary(item, dataSourceName, countOnly)) {
        ++count;
        return kSuccess;
    }
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return 1;
    // Children are listed before any is walked: walking one may delete it.
    std::vector<UID> children;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) children.push_back(hierarchy->GetChildUID(i));
    for (UID child : children)
        RemovePageItemsThatContainOnlyDeletedRecords_WalkHierarchy(UIDRef(item.GetDataBase(), child), dataSourceName,
                                                                   count, countOnly);
    return kSuccess;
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
