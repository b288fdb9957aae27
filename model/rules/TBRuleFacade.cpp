#include "TBRuleFacade.h"

#include "ITBDSV.h"
#include "ITBDSVBlackBox.h"
#include "ITBRecordSetsCmdData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "TBID.h"
#include "base/IPMStream.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBRuleFacade, kTBRuleFacadeImpl)

TBRuleFacade::TBRuleFacade(IPMUnknown* boss) : CPMUnknown<ITBRuleFacade>(boss) {}

WideString TBRuleFacade::GetAppliedRule() const
{
    InterfacePtr<const ITBRulePersistData> data(this, IID_ITBRULEPERSISTDATA);
    if (data && !data->GetRuleName().empty()) return data->GetRuleName();
    return fLegacyAppliedRule;
}

void TBRuleFacade::SetAppliedRule(const WideString& ruleName)
{
    InterfacePtr<ITBRulePersistData> data(this, IID_ITBRULEPERSISTDATA);
    if (data) data->SetRuleName(ruleName);
    if (fLegacyAppliedRule.empty()) return;
    PreDirty();
    fLegacyAppliedRule = WideString();
}

void TBRuleFacade::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    fLegacyAppliedRule.ReadWrite(stream);
}

ErrorCode TBRuleFacade::ProcessSetRecordSetsDataCmd(const TBRecordSets& sets, const TBRecordSet* paginationLevel)
{
    const UIDRef item = ::GetUIDRef(this);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRecordSetsPIDataCmdBoss, UIDList(item)));
    InterfacePtr<ITBRecordSetsCmdData> data(command, IID_ITBRECORDSETSCMDDATA);
    if (!command || !data) return kFailure;
    data->SetRecordSets(sets);
    if (paginationLevel) data->SetPaginationLevel(paginationLevel);
    return CmdUtils::ProcessCommand(command);
}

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

ErrorCode TBRuleFacade::ProcessSetDSVDataCmd(ITBDSV* dsv)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetDSVPIDataCmdBoss, UIDList(::GetUIDRef(this))));
    InterfacePtr<IPointerData> pointer(command, IID_IPOINTERDATA);
    if (!command || !pointer) return kFailure;
    pointer->Set(dsv);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode TBRuleFacade::ProcessSetRuleDataCmd(ITBRuleData* rule)
{
    if (!rule) return kFailure;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(::GetUIDRef(this))));
    InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
    if (!command || !data) return kFailure;
    data->SetRuleName(rule->GetName());
    data->SetRevisionNo(rule->GetTimeStamp());
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}
