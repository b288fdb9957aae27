// The internal data refresh: the live link to the data source and the rebuild of the version
// records, slots and versions from it, under the pagination module's run helper.

#include "TBVersionData.h"

#include "ITBDSVFilter.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationHelperUtils.h"
#include "ITBProject.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <memory>

namespace {

// The helper of the run in progress; there is one run at a time.
ITBPaginationHelper* gRunHelper = nullptr;

// Keeps the module's helper for as long as it lives, also when the refresh throws.
class PaginationHelperScope {
public:
    // Owns the helper and publishes a bare pointer to it in gRunHelper, so code deep inside the
    // refresh reaches it through GetPaginationHelper without it being passed along. Without the
    // module the refresh still runs, just with no helper made here.
    PaginationHelperScope(const UIDRef& document, const PMString& assetPath, ITBProject* project)
    {
        Utils<ITBPaginationHelperUtils> module;
        if (!module) return;
        fHelper.reset(module->CreatePaginationHelper(document, assetPath, project));
        gRunHelper = fHelper.get();
    }
    // The body runs before fHelper is destroyed, so the global is already null when the helper is
    // deleted.
    ~PaginationHelperScope() { gRunHelper = nullptr; }
    PaginationHelperScope(const PaginationHelperScope&) = delete;
    PaginationHelperScope& operator=(const PaginationHelperScope&) = delete;

private:
    std::unique_ptr<ITBPaginationHelper> fHelper;
};

}  // namespace

// The pointer is borrowed: the scope that made the helper deletes it when the refresh ends, so a
// caller must not keep it.
ITBPaginationHelper* TBVersionData::GetPaginationHelper()
{
    return gRunHelper;
}

// Takes no ownership, and a refresh scope that ends later resets whatever was set here to null.
void TBVersionData::SetPaginationHelper(ITBPaginationHelper* helper)
{
    gRunHelper = helper;
}

// Answers kTrue when a project is linked. On failure the old link and its temporary view are
// dropped first; throwOnError covers only a lookup that returns an error, while an empty name or a
// missing manager gives kFalse either way.
bool16 TBVersionData::CreateLiveLinkToDataSource(const PMString& name, bool16 throwOnError)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project;
    if (manager && !name.IsEmpty()) {
        UIDRef ref = UIDRef::gNull;
        PMString error;
        const ErrorCode code = manager->GetProject(name, ref, error);
        if (code != kSuccess && throwOnError) {
            if (fLinkedProject) fLinkedProject->Release();
            fLinkedProject = nullptr;
            DropTempDSV();
            throw TBError(code, error, kTrue);
        }
        if (code == kSuccess) project = InterfacePtr<ITBProject>(ref, IID_ITBPROJECT);
    }
    if (!project) {
        if (fLinkedProject) fLinkedProject->Release();
        fLinkedProject = nullptr;
        DropTempDSV();
        return kFalse;
    }
    // When the lookup finds the project already linked, the link and the temporary view stay, and
    // the local pointer gives back its extra reference.
    if (project.get() != fLinkedProject) {
        if (fLinkedProject) fLinkedProject->Release();
        // forget hands the local pointer's reference over to fLinkedProject, which is why no
        // AddRef is needed and each replacement or failure path calls Release.
        fLinkedProject = project.forget();
        DropTempDSV();
    }
    return kTrue;
}

void TBVersionData::IndexVersionRecord(VersionRecord* versionRecord)
{
    const VersionSlot& slot = versionRecord->fSlot;
    fVersionRecordOf[versionRecord->fRecord] = versionRecord;
    fSlotFamilies[slot.GetSlotKey()].push_back(versionRecord);
    std::string key = TBVersionSlotNames::EntryKey(slot);
    // Numbers the records that share an entry key in the order they arrive: the first gets 0, the
    // second 1. It is set before FindOrCreateSlotEntry receives the record.
    versionRecord->fMemberIndex = fMembersSoFar[key]++;
    FindOrCreateSlotEntry(versionRecord, key);
}

// Runs in two passes: all records are read and validated first, then those passing the filter are
// indexed and supply the version names. Failures leave as exceptions, which RefreshInternalData
// turns into the stored error.
void TBVersionData::FullRefresh()
{
    fPanelState = 0;
    CreateLiveLinkToDataSource(fDataSourceName, kTrue);
    // Made after the link, since it needs the linked project, and kept to the end of the function
    // so that the error, layer and master steps have it too.
    PaginationHelperScope helper(GetDocumentRef(), fAssetPath, fLinkedProject);
    EmptyInternalData();
    if (!IsVersioned()) return;
    PMString ruleError;
    SynchronizeFormattingRules(ruleError);

    InterfacePtr<ITBRecordList> records(fLinkedProject, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(fLinkedProject, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions) throw TBError(__FILE__, __LINE__);
    definitions->PrepareForFastAccess();
    ITBDSVFilter* filter = GetDSVFilter();

    const int32 count = records->Length();
    int32 versionIndex = -1;
    for (int32 i = 0; i < count; ++i) {
        ITBRecord* record = records->GetAt(i);
        if (!record) continue;
        // The column is looked up once, on the first record present, and its index reused for the
        // rest. An unknown field name therefore shows only when there is at least one record.
        if (versionIndex < 0) {
            versionIndex = record->GetFieldIndexByNameIgnoringWhiteSpace(fVersionFieldName);
            if (versionIndex < 0) throw TBError(kTBSpecialNameUnknownErr, fVersionFieldName);
        }
        ITBField* field = record->GetFieldByIndex(static_cast<int16>(versionIndex));
        if (!field) throw TBError(__FILE__, __LINE__);
        const PMString& version = field->GetFormattedContent();
        // Skipped before the slot is worked out, so an ignored version's record cannot stop the
        // refresh with an invalid slot.
        if (IsVersionIgnored(version)) continue;
        PMString slotName;
        ComputeAndValidateSlotForRecordWithThrow(record, slotName);
        fAllVersionRecords.Append(new VersionRecord(record, version, slotName));
        // emplace keeps the first record if two share a unique identifier.
        fRecordByKey.emplace(record->GetUniqueIdentifier().GetUTF8String(), record);
    }

    K2Vector<PMString> names;
    std::unordered_set<std::string> named;
    const bool commonLayer = IsCommonLayerEnabled();
    for (VersionRecord* versionRecord : fAllVersionRecords) {
        if (filter && !filter->Matches(fLinkedProject, versionRecord->fRecord)) continue;
        // fRecords and fVersionRecords are filled in step here; records the filter rejects stay in
        // fAllVersionRecords only.
        fRecords.Append(versionRecord->fRecord);
        fVersionRecords.Append(versionRecord);
        IndexVersionRecord(versionRecord);
        const PMString& version = versionRecord->fSlot.GetVersion();
        // The record is already indexed by now; with the common layer on, the base version just
        // adds no name to the list.
        if (commonLayer && version == fBaseVersionName) continue;
        // Deleted records stay indexed as well, but a version whose records are all deleted gets
        // no entry from this loop.
        if (versionRecord->fRecord->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        // Names that differ in case only are one version, spelt as first met.
        if (named.insert(versionRecord->fSlot.GetVersionKey()).second) names.push_back(version);
    }
    SortUniqueSlotNames();
    RemoveDuplicates(names);
    for (const PMString& name : names) fVersions.push_back(Version(name, kFalse, kTrue, kFalse));
    RefreshErrors();
    AddErrorLayers();
    ApplyMasters();
    SortVersions();
}

// With errorsOnly the records stay and just the error layers are redone; refreshErrors matters in
// that case alone, as a full refresh recomputes the errors anyway. Exceptions from the work end in
// fHasError and fErrorMessage.
void TBVersionData::RefreshInternalData(bool16 errorsOnly, bool16 refreshErrors)
{
    fDataLoaded = kTrue;
    // A nested call would replace and then clear gRunHelper and empty lists still being walked, so
    // it is refused and noted in fRefusedDuringRefresh.
    if (fRefreshing) {
        // The run helper and the lists in use belong to the refresh in progress.
        fHasError = kTrue;
        fErrorMessage = PMString("0x53500kTBVersionsRefreshBusyTextKey");
        fErrorMessage.Translate();
        fRefusedDuringRefresh = true;
        return;
    }
    fRefreshing = true;
    fRefusedDuringRefresh = false;
    // Each slot's temporary view asks for the same settings: the file is looked at once.
    const ITBPreferenceManager::ReadRun settingsRead;
    try {
        if (errorsOnly) {
            PaginationHelperScope helper(GetDocumentRef(), fAssetPath, fLinkedProject);
            // The old error layers go first, so that AddErrorLayers does not add to those of the
            // previous run.
            RemoveErrorOnlyLayers();
            if (refreshErrors) RefreshErrors();
            AddErrorLayers();
        } else {
            FullRefresh();
        }
    } catch (const TBError& error) {
        fHasError = kTrue;
        fErrorMessage = error.GetErrorText();
    } catch (...) {
        fHasError = kTrue;
        fErrorMessage = TBError(__FILE__, __LINE__).GetErrorText();
    }
    // Reached after a throw in the block above too, since both handlers swallow it; otherwise
    // later refreshes would be refused as busy.
    fRefreshing = false;
    // What was asked for meanwhile did not run, which the outcome must still tell.
    if (fRefusedDuringRefresh && !fHasError) {
        // A failure of the refresh itself keeps its own message; the busy text is used only when
        // there is none.
        fHasError = kTrue;
        fErrorMessage = PMString("0x53500kTBVersionsRefreshBusyTextKey");
        fErrorMessage.Translate();
    }
    fRefusedDuringRefresh = false;
}
