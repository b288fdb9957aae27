// What a placed rule needs: its rule, its records and its update key compared with what was
// stored when it was placed, and whether the field it takes its rule from names another.

#include "TBRuleFacade.h"

#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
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
#include "TBSelectedRecordCount.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

namespace {

// The root UID of the item's database is the document, whose rule manager this is. Instantiate
// adds a reference, so the caller has to take the result into an InterfacePtr; nil when the item
// has no database.
ITBFormattingRulesMgr* QueryDocumentRules(IPMUnknown* item)
{
    IDataBase* db = ::GetDataBase(item);
    if (!db) return nullptr;
    return static_cast<ITBFormattingRulesMgr*>(db->Instantiate(db->GetRootUID(), IID_ITBFORMATTINGRULESMGR));
}

// The view the stored records are read through: the one given, or one made from what the
// item packaged.
InterfacePtr<ITBDSV> QueryView(IPMUnknown* item, ITBDSV* given, ITBRecordSetsPersistData* stored)
{
    if (given) {
        // InterfacePtr releases what it holds, so the caller's view needs a further reference
        // here.
        given->AddRef();
        return InterfacePtr<ITBDSV>(given);
    }
    Utils<ITBUtils> utils;
    TBError failure(0);
    InterfacePtr<ITBDSV> view(utils ? utils->QueryNonPersistentDSV(::GetUIDRef(item), failure, stored) : nullptr);
    // A view that cannot be made is reported by nil alone; a global error left behind would make
    // commands fail after a mere status query.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return view;
}

// The item's label, as far as it has one.
void ReadPaginationData(IPMUnknown* item, TBRulePaginationData& pagination)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    if (label) pagination.SetFromString(label->GetTag(PMString(TBRulePaginationData::kScriptLabelKey)));
}

// The wrapper of the item's stored pagination level, read through `view`; nil when the view
// has no wrapper factory, or the factory no wrapper for all, or there is no stored level or no
// wrapper for it. `noFactory` tells the first case from the others.
TBRefCountedPtr<ITBProductGroupWrapper> QueryLevelWrapper(ITBDSV* view, ITBRecordSetsPersistData* stored,
                                                          bool* noFactory = nullptr)
{
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (noFactory) *noFactory = !factory;
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    const TBRecordSet* level = stored ? stored->GetPaginationLevel() : nullptr;
    return TBRefCountedPtr<ITBProductGroupWrapper>(
        all.get() && level ? TBFormattingRulesMgr::QueryWrapperForRecordSet(all.get(), *level) : nullptr, kFalse);
}

// The stored records as they read now, when the item holds a rule of the document: the
// level's wrapper, or nil when any piece on the way is missing.
TBRefCountedPtr<ITBProductGroupWrapper> QueryAppliedLevel(IPMUnknown* item)
{
    InterfacePtr<ITBRulePersistData> placed(item, IID_ITBRULEPERSISTDATA);
    if (!placed || placed->GetRuleName().empty()) return {nullptr, kFalse};
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryDocumentRules(item));
    InterfacePtr<ITBRuleData> rule(rules ? rules->QueryRuleByName(PMString(placed->GetRuleName()), nullptr, nullptr)
                                         : nullptr);
    InterfacePtr<ITBRecordSetsPersistData> stored(item, IID_ITBRECORDSETSPERSISTDATA);
    // The rule serves only as a test: an item whose rule is gone from the document gets nil even
    // with its records intact.
    if (!rule || !stored || !stored->HasRecordSetsData()) return {nullptr, kFalse};
    InterfacePtr<ITBDSV> view(QueryView(item, nullptr, stored));
    return view ? QueryLevelWrapper(view, stored) : TBRefCountedPtr<ITBProductGroupWrapper>(nullptr, kFalse);
}

}  // namespace

// Gathers the status flags in fStatus, which GetStatus answers later. Each early return keeps the
// flags found so far, so a missing piece hides the checks after it but not those before. For a
// locked item whose rule is gone the result is kRuleStatusLocked | kRuleStatusRuleMissing.
int32 TBRuleFacade::ComputeStatus(ITBDSV* given)
{
    fStatus = kRuleStatusNotComputed;
    InterfacePtr<ITBRulePersistData> placed(this, IID_ITBRULEPERSISTDATA);
    if (!placed) return fStatus = kRuleStatusNotARule;
    // Answered and kept alike: nothing to bring up to date.
    if (placed->GetRuleName().empty()) return fStatus = 0;
    fStatus = 0;
    if (placed->IsLocked()) fStatus |= kRuleStatusLocked;
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryDocumentRules(this));
    if (!rules) return fStatus;
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString(placed->GetRuleName()), nullptr, nullptr));
    if (!rule) return fStatus |= kRuleStatusRuleMissing;
    // The rule chooses its checks: 0x2 compares its time stamp, 0x4 the records and the naming
    // field, 0x8 the update key. With 0x6 the key script is not run; with 0 nothing past the lock
    // and the rule's presence is looked at.
    const int32 checks = rule->GetRegenerateFlags();
    if (checks == 0) return fStatus;
    if ((checks & 0x2) && rule->GetTimeStamp() != placed->GetRevisionNo()) fStatus |= kRuleStatusRuleChanged;

    InterfacePtr<ITBRecordSetsPersistData> stored(this, IID_ITBRECORDSETSPERSISTDATA);
    // From here on a missing piece is reported whichever checks are set, so a rule with only 0x2
    // can still answer kRuleStatusNoRecordSets.
    if (!stored || !stored->HasRecordSetsData()) return fStatus |= kRuleStatusNoRecordSets;
    InterfacePtr<ITBDSV> view(QueryView(this, given, stored));
    if (!view) return fStatus |= kRuleStatusNoDataSource;
    bool noFactory = false;
    TBRefCountedPtr<ITBProductGroupWrapper> level = QueryLevelWrapper(view, stored, &noFactory);
    // Without the factory nothing can be compared, which is no sign of change; with it, a level
    // that cannot be found counts as changed data.
    if (noFactory) return fStatus;
    if (!level.get()) return fStatus |= kRuleStatusDataChanged;

    if (checks & 0x4) {
        TBRulePaginationData pagination;
        ReadPaginationData(this, pagination);
        const TBRecordSets* sets = stored->GetRecordSetsData();
        // Count and time are both needed: 12 records stored and 12 now still differ if one was
        // edited later, and a removed record may leave the latest time as it was.
        if (TBSelectedRecordCount(level.get()) != sets->GetNumberOfRecords() ||
            level->GetLatestModificationTime() != sets->GetLatestModificationTime())
            fStatus |= kRuleStatusDataChanged;
        ITBField* field =
            pagination.fFieldName.IsEmpty() ? nullptr : level->GetFieldByNameIgnoringWhiteSpace(pagination.fFieldName);
        // A missing field leaves the flag off, but an empty one sets it, since the placed name is
        // not empty at this point.
        if (field && field->GetFormattedContent() != PMString(placed->GetRuleName()))
            fStatus |= kRuleStatusFieldRuleChanged;
    }
    if (checks & 0x8) {
        WideString key;
        // A script that fails gives no key to compare, so the key counts as changed as well, and
        // the extra flag tells why.
        if (rules->RunUpdateKeyGenerationScript(key, level.get(), rule) != kSuccess)
            return fStatus |= kRuleStatusKeyScriptFailed | kRuleStatusKeyChanged;
        if (key != placed->GetUpdateKey()) fStatus |= kRuleStatusKeyChanged;
    }
    return fStatus;
}

// Makes the same record test as 0x4 in ComputeStatus, but ignores the rule's flags and leaves
// fStatus alone. kFalse also means that the comparison could not be made, for example for an item
// without a rule.
bool16 TBRuleFacade::IsAssignedDataUpToDate()
{
    TBRefCountedPtr<ITBProductGroupWrapper> level = QueryAppliedLevel(this);
    InterfacePtr<ITBRecordSetsPersistData> stored(this, IID_ITBRECORDSETSPERSISTDATA);
    if (!level.get() || !stored) return kFalse;
    const TBRecordSets* sets = stored->GetRecordSetsData();
    return TBSelectedRecordCount(level.get()) == sets->GetNumberOfRecords() &&
                   level->GetLatestModificationTime() == sets->GetLatestModificationTime()
               ? kTrue
               : kFalse;
}

// `pagination` is filled from the item's label even when the answer is empty. Unlike
// QueryAppliedLevel, this asks for no placed rule name and no rule in the document, just the field
// name, the stored records and a view.
PMString TBRuleFacade::GetRuleNameFromField(TBRulePaginationData& pagination)
{
    ReadPaginationData(this, pagination);
    if (pagination.fFieldName.IsEmpty()) return PMString();
    InterfacePtr<ITBRecordSetsPersistData> stored(this, IID_ITBRECORDSETSPERSISTDATA);
    if (!stored || !stored->HasRecordSetsData()) return PMString();
    InterfacePtr<ITBDSV> view(QueryView(this, nullptr, stored));
    TBRefCountedPtr<ITBProductGroupWrapper> level =
        view ? QueryLevelWrapper(view, stored) : TBRefCountedPtr<ITBProductGroupWrapper>(nullptr, kFalse);
    ITBField* field = level.get() ? level->GetFieldByNameIgnoringWhiteSpace(pagination.fFieldName) : nullptr;
    return field ? field->GetFormattedContent() : PMString();
}

// `project` is replaced only when the data source's project is found; otherwise it keeps what the
// caller put in, and records may still come back. It may also be set while the result is nil, so
// the two have to be tested separately.
ITBRecordList* TBRuleFacade::QueryRecords(InterfacePtr<ITBProject>& project)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    WideString name;
    if (!manager || GetDataSourceName(name) != kSuccess) return nullptr;
    if (InterfacePtr<ITBProject> found(manager->QueryProjectByName(PMString(name), 1)); found)
        project = std::move(found);
    TBRefCountedPtr<ITBProductGroupWrapper> level = QueryAppliedLevel(this);
    Utils<ITBProductGroupWrapperUtils> utils;
    return level.get() && utils ? utils->QueryRecordList(level.get(), nullptr) : nullptr;
}
