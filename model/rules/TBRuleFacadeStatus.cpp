// What a placed rule needs: its rule, its records and its update key compared with what was
// stored when it was placed.

#include "TBRuleFacade.h"

#include "ITBDSV.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBFormattingRulesMgr.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"
#include "TBRefCountedPtr.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

ITBFormattingRulesMgr* QueryDocumentRules(IPMUnknown* item)
{
    IDataBase* db = ::GetDataBase(item);
    if (!db) return nullptr;
    return static_cast<ITBFormattingRulesMgr*>(
        db->Instantiate(db->GetRootUID(), IID_ITBFORMATTINGRULESMGR));
}

}  // namespace

void TBRuleFacade::ComputeStatus(ITBDSV* given)
{
    fStatus = 0;
    InterfacePtr<ITBRulePersistData> placed(this, IID_ITBRULEPERSISTDATA);
    if (!placed || placed->GetRuleName().empty()) {
        fStatus = kNoRulePersistData;
        return;
    }
    if (placed->IsLocked()) fStatus |= kLocked;
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryDocumentRules(this));
    InterfacePtr<ITBRuleData> rule(rules ? rules->QueryRuleByName(PMString(placed->GetRuleName()), nullptr, nullptr)
                                         : nullptr);
    if (!rule) {
        fStatus |= kRuleMissing;
        return;
    }
    const int32 checks = rule->GetRegenerateFlags();
    if ((checks & 2) && rule->GetTimeStamp() != placed->GetRevisionNo()) fStatus |= kRuleChanged;
    if (!(checks & (4 | 8))) return;

    InterfacePtr<ITBRecordSetsPersistData> stored(this, IID_ITBRECORDSETSPERSISTDATA);
    if (!stored || !stored->HasRecordSetsData()) {
        fStatus |= kNoRecordSets;
        return;
    }
    InterfacePtr<ITBDSV> view;
    if (given) {
        given->AddRef();
        view = InterfacePtr<ITBDSV>(given);
    } else {
        Utils<ITBUtils> utils;
        TBError failure(0);
        view = InterfacePtr<ITBDSV>(utils ? utils->QueryNonPersistentDSV(::GetUIDRef(this), failure, stored) : nullptr);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    if (!view) {
        fStatus |= kNoDataSourceView;
        return;
    }
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    const TBRecordSet* level = stored->GetPaginationLevel();
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(
        all.get() && level ? TBFormattingRulesMgr::QueryWrapperForRecordSet(all.get(), *level) : nullptr, kFalse);
    const TBRecordSets* sets = stored->GetRecordSetsData();
    if (checks & 4) {
        if (!wrapper.get() || wrapper->TotalLength() != sets->GetNumberOfRecords() ||
            wrapper->GetLatestModificationTime() != sets->GetLatestModificationTime())
            fStatus |= kDataChanged;
    }
    if ((checks & 8) && !rule->GetRegenerationKeyGenerationScript().empty()) {
        WideString key;
        if (!wrapper.get() || rules->RunUpdateKeyGenerationScript(key, wrapper.get(), rule) != kSuccess)
            fStatus |= kUpdateKeyScriptFailed;
        else if (key != placed->GetUpdateKey())
            fStatus |= kUpdateKeyChanged;
    }
}

ErrorCode TBRuleFacade::_ProcessOrScheduleCopyRulePIData(const UIDRef& target, bool16 now)
{
    // The records and the packaged view go with the rule name, so the new item can be refilled.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBCopyRulePIDataCmdBoss, UIDList(target)));
    InterfacePtr<IUIDData> source(command, IID_IUIDDATA);
    if (!command || !source) return kFailure;
    source->Set(::GetUIDRef(this));
    const ErrorCode result = now ? CmdUtils::ProcessCommand(command) : CmdUtils::ScheduleCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}
