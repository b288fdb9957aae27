// What a placed rule needs: its rule, its records and its update key compared with what was
// stored when it was placed, and whether the field it takes its rule from names another.

#include "TBRuleFacade.h"

#include "ITBDSV.h"
#include "ITBField.h"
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
#include "TBRulePaginationData.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"

namespace {

ITBFormattingRulesMgr* QueryDocumentRules(IPMUnknown* item)
{
    IDataBase* db = ::GetDataBase(item);
    if (!db) return nullptr;
    return static_cast<ITBFormattingRulesMgr*>(
        db->Instantiate(db->GetRootUID(), IID_ITBFORMATTINGRULESMGR));
}

// The view the stored records are read through: the one given, or one made from what the
// item packaged.
InterfacePtr<ITBDSV> QueryView(IPMUnknown* item, ITBDSV* given, ITBRecordSetsPersistData* stored)
{
    if (given) {
        given->AddRef();
        return InterfacePtr<ITBDSV>(given);
    }
    Utils<ITBUtils> utils;
    TBError failure(0);
    InterfacePtr<ITBDSV> view(utils ? utils->QueryNonPersistentDSV(::GetUIDRef(item), failure, stored) : nullptr);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return view;
}

// The item's label, as far as it has one.
void ReadPaginationData(IPMUnknown* item, TBRulePaginationData& pagination)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    if (label) pagination.SetFromString(label->GetTag(PMString(TBRulePaginationData::kScriptLabelKey)));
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
    InterfacePtr<ITBDSV> view(QueryView(this, given, stored));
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
        TBRulePaginationData pagination;
        ReadPaginationData(this, pagination);
        ITBField* field = wrapper.get() && !pagination.fFieldName.IsEmpty()
                              ? wrapper->GetFieldByNameIgnoringWhiteSpace(pagination.fFieldName)
                              : nullptr;
        if (field && field->GetFormattedContent() != PMString(placed->GetRuleName())) fStatus |= kFieldNamesOtherRule;
    }
    if ((checks & 8) && !rule->GetRegenerationKeyGenerationScript().empty()) {
        WideString key;
        if (!wrapper.get() || rules->RunUpdateKeyGenerationScript(key, wrapper.get(), rule) != kSuccess)
            fStatus |= kUpdateKeyScriptFailed;
        else if (key != placed->GetUpdateKey())
            fStatus |= kUpdateKeyChanged;
    }
}

PMString TBRuleFacade::GetRuleNameFromField(TBRulePaginationData& pagination)
{
    ReadPaginationData(this, pagination);
    if (pagination.fFieldName.IsEmpty()) return PMString();
    InterfacePtr<ITBRecordSetsPersistData> stored(this, IID_ITBRECORDSETSPERSISTDATA);
    if (!stored || !stored->HasRecordSetsData()) return PMString();
    InterfacePtr<ITBDSV> view(QueryView(this, nullptr, stored));
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    const TBRecordSet* level = stored->GetPaginationLevel();
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(
        all.get() && level ? TBFormattingRulesMgr::QueryWrapperForRecordSet(all.get(), *level) : nullptr, kFalse);
    ITBField* field = wrapper.get() ? wrapper->GetFieldByNameIgnoringWhiteSpace(pagination.fFieldName) : nullptr;
    return field ? field->GetFormattedContent() : PMString();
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
