// What a placed rule needs: its rule, its records and its update key compared with what was
// stored when it was placed.

#include "TBRuleFacade.h"

#include "ITBDSV.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordSetsCmdData.h"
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
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// The plug-in's block of a page item's black-box data: the packaged view.
constexpr uint32 kFacadePackageKey = 0x53500;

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
    InterfacePtr<ITBRulePersistData> source(this, IID_ITBRULEPERSISTDATA);
    InterfacePtr<ITBRecordSetsPersistData> sourceSets(this, IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<IBlackBoxData> sourceBox(this, IID_IBLACKBOXDATA);
    InterfacePtr<ITBRulePersistData> current(target, IID_ITBRULEPERSISTDATA);
    InterfacePtr<ITBRuleFacade> targetFacade(target, IID_ITBRULEFACADE);
    if (!source || !sourceSets || !sourceBox || !current || !targetFacade) return kFailure;
    auto run = [now](ICommand* command) {
        return now ? CmdUtils::ProcessCommand(command) : CmdUtils::ScheduleCommand(command);
    };

    // The records and the packaged view go with the rule, so the new item can be refilled.
    if (sourceSets->HasRecordSetsData()) {
        InterfacePtr<ICommand> sets(CmdUtils::CreateCommand(kTBSetRecordSetsPIDataCmdBoss, UIDList(target)));
        InterfacePtr<ITBRecordSetsCmdData> setsData(sets, IID_ITBRECORDSETSCMDDATA);
        if (!sets || !setsData) return kFailure;
        setsData->SetRecordSets(*sourceSets->GetRecordSetsData());
        if (sourceSets->GetPaginationLevel()) setsData->SetPaginationLevel(sourceSets->GetPaginationLevel());
        if (const ErrorCode result = run(sets); result != kSuccess) return result;
    }
    Utils<IBlackBoxCommands> boxes;
    if (!boxes) return kFailure;
    if (InterfacePtr<IBlackBoxData> targetBox(target, IID_IBLACKBOXDATA); targetBox && targetBox->HasEntry(kFacadePackageKey))
        if (const ErrorCode result = boxes->RemoveEntry(target, kFacadePackageKey); result != kSuccess) return result;
    if (sourceBox->GetDataLength(kFacadePackageKey) > 0)
        if (const ErrorCode result = boxes->AddEntry(target, kFacadePackageKey, sourceBox->GetEntry(kFacadePackageKey));
            result != kSuccess)
            return result;

    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(target)));
    InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
    if (!command || !data) return kFailure;
    // The target keeps the revision and key it was placed with: only the name is the source's.
    data->Copy(current);
    data->CopyAllButRevisionNumber(source);
    return run(command);
}
