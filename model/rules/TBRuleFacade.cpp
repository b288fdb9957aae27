/*
 * Changes a placed item's rule name, record sets and view by running commands on it, and packs a
 * working view into the item or builds one back out of it. The command methods share RunCommand,
 * which drops the cached status first, so GetStatus answers not computed until ComputeStatus runs
 * again. StoreDSVAndRecordSetsData writes straight to the item instead. CreateDSV is its
 * counterpart: it needs the package and the data source name on the item, and takes the record
 * sets from its caller.
 */
#include "TBRuleFacade.h"

#include "ITBDSV.h"
#include "ITBDSVBlackBox.h"
#include "ITBDSVRecordSet.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordSetsCmdData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "TBDSVBlackBox.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRecordSets.h"
#include "base/IPMStream.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBRuleFacade, kTBRuleFacadeImpl)

namespace {

constexpr int16 kWithLegacyName = 1;
constexpr int16 kEmptyRecord = 2;

InterfacePtr<ITBProjectManager> QueryProjectManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

}  // namespace

TBRuleFacade::TBRuleFacade(IPMUnknown* boss) : CPMUnknown<ITBRuleFacade>(boss) {}

// The name in the persist data wins; the legacy one counts only while that is empty. An item
// without the persist interface answers an empty name even if a legacy name was read.
WideString TBRuleFacade::GetAppliedRule() const
{
    InterfacePtr<const ITBRulePersistData> data(this, IID_ITBRULEPERSISTDATA);
    if (data && !data->GetRuleName().empty()) return data->GetRuleName();
    return data ? fLegacyAppliedRule : WideString();
}

void TBRuleFacade::ReadWrite(IPMStream* stream, ImplementationID)
{
    // On writing, this value goes out as it stands; on reading, XferInt16 replaces it with the
    // stored one, so the test below serves both directions. An item with no legacy name writes 2
    // and nothing after it. Changing either constant would misread records already saved.
    int16 version = fLegacyAppliedRule.empty() ? kEmptyRecord : kWithLegacyName;
    stream->XferInt16(version);
    if (version == kWithLegacyName) fLegacyAppliedRule.ReadWrite(stream);
}

template <typename Fill>
ErrorCode TBRuleFacade::RunCommand(ClassID cls, const UIDList& items, bool16 now, Fill fill)
{
    fStatus = kRuleStatusNotComputed;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls, items));
    if (!command || !fill(command.get())) return kFailure;
    const ErrorCode result = now ? CmdUtils::ProcessCommand(command) : CmdUtils::ScheduleCommand(command);
    // The failure travels in the return value alone. Left set, the global error would make later
    // commands fail too.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode TBRuleFacade::ProcessSetRecordSetsDataCmd(const TBRecordSets& sets, const TBRecordSet* paginationLevel)
{
    return RunCommand(kTBSetRecordSetsPIDataCmdBoss, UIDList(::GetUIDRef(this)), kTrue, [&](ICommand* command) {
        InterfacePtr<ITBRecordSetsCmdData> data(command, IID_ITBRECORDSETSCMDDATA);
        if (!data) return false;
        data->SetRecordSets(sets);
        if (paginationLevel) data->SetPaginationLevel(paginationLevel);
        return true;
    });
}

ErrorCode TBRuleFacade::ProcessSetDSVDataCmd(ITBDSV* dsv)
{
    return RunCommand(kTBSetDSVPIDataCmdBoss, UIDList(::GetUIDRef(this)), kTrue, [&](ICommand* command) {
        InterfacePtr<IPointerData> pointer(command, IID_IPOINTERDATA);
        if (!pointer) return false;
        // A bare pointer, with no reference taken here: the command is processed before this
        // method returns, so the caller's own reference has to last only that long.
        pointer->Set(dsv);
        return true;
    });
}

ErrorCode TBRuleFacade::ProcessSetRuleDataCmd(ITBRuleData* rule)
{
    if (!rule) return kFailure;
    return RunCommand(kTBSetRulePageItemDataCmdBoss, UIDList(::GetUIDRef(this)), kTrue, [&](ICommand* command) {
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        if (!data) return false;
        data->SetRuleName(rule->GetName());
        // The time stamp is kept as the placed revision, which ComputeStatus compares with the
        // rule's current one: placed at 7 and now at 8, the rule counts as changed.
        data->SetRevisionNo(rule->GetTimeStamp());
        return true;
    });
}

// The target is the command's item and this one only its source. With `now` false, kSuccess means
// that the command was scheduled, not that the data has arrived.
ErrorCode TBRuleFacade::_ProcessOrScheduleCopyRulePIData(const UIDRef& target, bool16 now)
{
    // The records and the packaged view go with the rule name, so the new item can be refilled.
    return RunCommand(kTBCopyRulePIDataCmdBoss, UIDList(target), now, [&](ICommand* command) {
        InterfacePtr<IUIDData> source(command, IID_IUIDDATA);
        if (!source) return false;
        source->Set(::GetUIDRef(this));
        return true;
    });
}

// Packaging comes first, so a view that cannot be packaged leaves the stored record sets as they
// were. Either argument may be null and its part is skipped; a null pagination level in `data`
// keeps the level already stored.
ErrorCode TBRuleFacade::StoreDSVAndRecordSetsData(ITBDSV* dsv, const ITBRecordSetsCmdData* data)
{
    if (dsv) {
        InterfacePtr<ITBDSVBlackBox> package(dsv, IID_ITBDSVBLACKBOX);
        if (!package) return kFailure;
        PMString errorText;
        const ErrorCode packaged = package->Package(::GetUIDRef(this), errorText);
        if (packaged != kSuccess) return packaged;
    }
    if (!data) return kSuccess;
    InterfacePtr<ITBRecordSetsPersistData> persist(this, IID_ITBRECORDSETSPERSISTDATA);
    if (!persist) return kFailure;
    persist->SetRecordSetsData(&data->GetRecordSets());
    if (data->GetPaginationLevel()) persist->SetPaginationLevel(data->GetPaginationLevel());
    return kSuccess;
}

ErrorCode TBRuleFacade::CreateDSV(UIDRef& view, ITBRecordSetsPersistData* data)
{
    view = UIDRef::gNull;
    try {
        InterfacePtr<ITBProjectManager> manager = QueryProjectManager();
        if (!manager) throw TBError(__FILE__, __LINE__);
        WideString name;
        if (const ErrorCode named = GetDataSourceName(name); named != kSuccess) throw TBError(named);
        InterfacePtr<ITBProject> project(manager->QueryProjectByName(PMString(name), 1));
        InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
        if (!utils) throw TBError(__FILE__, __LINE__);
        view = utils->NewDSV(PMString(GetAppliedRule()), kFalse, 1);
        InterfacePtr<ITBDSVBlackBox> package(view, IID_ITBDSVBLACKBOX);
        InterfacePtr<ITBDSVRecordSet> records(view, IID_ITBDSVRECORDSET);
        if (!package || !records) throw TBError(__FILE__, __LINE__);
        PMString errorText;
        if (const ErrorCode restored = package->Unpackage(::GetUIDRef(this), errorText); restored != kSuccess)
            throw TBError(restored);
        // No data, or none stored in it, is no error: the view is then populated from an empty
        // TBRecordSets.
        TBRecordSets sets;
        if (data && data->GetRecordSetsData()) sets = *data->GetRecordSetsData();
        records->SetRecordSets(&sets);
        records->Populate(kFalse);
        return kSuccess;
    } catch (const TBError& error) {
        if (view != UIDRef::gNull) {
            InterfacePtr<ITBDSVUtils> close(view, IID_ITBDSVUTILS);
            if (close) close->Close(kFalse, kTrue);
        }
        return error.GetErrorCode();
    }
}

bool16 TBRuleFacade::PopulatedWithData()
{
    InterfacePtr<ITBRecordSetsPersistData> stored(this, IID_ITBRECORDSETSPERSISTDATA);
    return stored && stored->HasRecordSetsData() ? kTrue : kFalse;
}

ErrorCode TBRuleFacade::GetDataSourceName(WideString& name)
{
    return TBDSVBlackBox::GetDataSourceName(::GetUIDRef(this), name);
}

ErrorCode TBRuleFacade::SetDataSourceName(const WideString& name)
{
    return TBDSVBlackBox::SetDataSourceName(::GetUIDRef(this), name);
}
