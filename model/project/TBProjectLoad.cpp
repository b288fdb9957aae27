// Loading and saving a whole project: its configuration files, then its records from the
// snapshot, or from the data source when the snapshot cannot be used.

#include "TBProject.h"

#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBDynamicData.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationOptions.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTextTagCollection.h"
#include "ITBUserDataProviderData.h"
#include "TBComboCustomField.h"
#include "TBError.h"
#include "TBRunMessages.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/SuppressProgressBarDisplay.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void Log(const std::string& text)
{
    Utils<ITBDebugUtils> log;
    // The text carries names from the workspace: it is logged as it stands, never read as a format.
    if (log && log->IsLogging()) log->SuperLog("%s", text.c_str());
}

// Each record takes one field per definition, in the definitions' order: its own field of
// that name (found through the definition it is still linked to), or an empty one.
void FitRecordsToReloadedDefinitions(ITBRecordList* records, ITBFieldDefinitionList* definitions)
{
    const int32 count = definitions->Length();
    for (ITBRecord* record : *records) {
        if (!record) continue;
        bool fits = record->GetNumberOfFields() == count;
        for (int32 i = 0; fits && i < count; ++i) {
            const ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
            fits = field && field->GetName().IsEqual(definitions->GetByIndex(static_cast<uint32>(i))->GetName(), false);
        }
        if (fits) continue;
        TBRefCountedList<ITBField> fitted;
        for (int32 i = 0; i < count; ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            if (ITBField* own = record->GetFieldByName(definition->GetName())) {
                fitted.Append(own);
                continue;
            }
            TBRefCountedPtr<ITBField> empty(definition->IsCustomField() ? new TBComboCustomField : new TBField, kTrue);
            empty->SetFieldDefinition(definition);
            fitted.Append(empty.get());
        }
        for (int32 i = record->GetNumberOfFields() - 1; i >= 0; --i) record->RemoveFieldByIndex(static_cast<int16>(i));
        for (int32 i = 0; i < fitted.Length(); ++i) record->AddField(fitted.GetAt(static_cast<uint32>(i)));
    }
}

// "Snapshot.dat.damaged", or with a number when earlier damaged files are kept there already.
fs::path FreeNameBesideUnusableSnapshot(const fs::path& snapshot)
{
    std::error_code error;
    fs::path candidate = snapshot;
    candidate += ".damaged";
    for (int32 n = 2; fs::symlink_status(candidate, error).type() != fs::file_type::not_found; ++n) {
        candidate = snapshot;
        candidate += ".damaged " + std::to_string(n);
    }
    return candidate;
}

// The fields whose values a read of the data source does not bring back: custom fields
// without a program (typed by hand) and fields kept on synchronising; ", "-separated.
PMString FieldsHeldOnlyInTheSnapshot(ITBFieldDefinitionList* definitions)
{
    PMString names;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) continue;
        const bool typed = definition->IsCustomField() && !definition->HasCustomFieldContent();
        if (!typed && !definition->GetExcludeFromSynchronize()) continue;
        if (!names.IsEmpty()) names.Append(", ");
        names.Append(definition->GetName());
    }
    return Untranslatable(names);
}

PMString TranslatedUnusableSnapshotText(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

// What happened, where the file went and what is not in the records now.
PMString UnusableSnapshotMessage(const PMString& project, const PMString& path, const TBError& failure,
                                 const PMString& kept, const PMString& lostFields)
{
    PMString message = TranslatedUnusableSnapshotText("0x53500kTBSnapshotKeptAsideKey");
    PMString reason = failure.GetErrorCode() == kTBUnexpectedErr
                          ? failure.GetErrorText()
                          : TranslatedUnusableSnapshotText("0x53500kTBSnapshotDamagedKey");
    TBStringUtils::Replace(message, Untranslatable("~1"), project);
    TBStringUtils::Replace(message, Untranslatable("~2"), path);
    TBStringUtils::Replace(message, Untranslatable("~3"), reason);
    TBStringUtils::Replace(message, Untranslatable("~4"), kept);
    if (!lostFields.IsEmpty()) {
        PMString fields = TranslatedUnusableSnapshotText("0x53500kTBSnapshotKeptAsideFieldsKey");
        TBStringUtils::Replace(fields, Untranslatable("~1"), lostFields);
        message.Append(" ");
        message.Append(fields);
    }
    message.Append(" ");
    message.Append(TranslatedUnusableSnapshotText("0x53500kTBSnapshotKeptAsideTablesKey"));
    return Untranslatable(message);
}

}  // namespace

int32 TBProject::Load(PMString& error)
{
    error.clear();
    try {
        _ConvertPIF();
        if (fLoadState == 1) throw TBError(1, Untranslatable("Data Source loading itself"), kTrue);
        SetLoadState(1);
        _LoadAll(eAllParts);
        // _LoadAll indexed the records it read: the index is built again only when what came
        // after changed a key or the list.
        RefreshIndex();
        SetLoadState(3);
        _ExecuteScriptEvent(Untranslatable("PostLoadDataSource"));
    } catch (const TBError& failure) {
        SetLoadState(4);
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

int32 TBProject::Unload()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (records) {
        records->EmptyList();
        SetLoadState(0);
    }
    return kSuccess;
}

int32 TBProject::LoadConfiguration(PMString& error)
{
    error.clear();
    try {
        // A project of the older generation has no configuration files until converted.
        _ConvertPIF();
        // Every part but the records; the encrypted flag is reset only by a full load.
        _LoadAll(0xFE);
        BuildIndex();
        SetLoadState(2);
    } catch (const TBError& failure) {
        SetLoadState(4);
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

template <class I>
void TBProject::_ReadOptionalXML(const char* nodeName, ITBProjectManager::eFileSelector selector)
{
    InterfacePtr<I> part(this, I::kDefaultIID);
    if (!part) return;
    // Only the data source and field definition files tell whether the project is kept
    // encrypted.
    try {
        _ReadXML<I>(this, nodeName, selector);
    } catch (const TBError& failure) {
        // A project without this file simply has none of these settings.
        if (failure.GetErrorCode() != kTBFileNotFoundErr) throw;
    }
}

void TBProject::_LoadDataFromSource(eSynchronizeType type)
{
    int16 fieldsChanged = 0;
    uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
    // A load reads the source without the synchronise events, the purge and the redraw:
    // the project is not open to the user yet.
    _DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, type, 1);
}

void TBProject::_LoadDataFromSourceKeepingUnusableSnapshot(const TBError& failure)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!manager || !definitions) throw TBError(__FILE__, __LINE__);
    IDFile file;
    PMString path;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, &path, &file);
    const fs::path snapshot = file.GetPath();
    const fs::path kept = FreeNameBesideUnusableSnapshot(snapshot);
    std::error_code error;
    fs::rename(snapshot, kept, error);
    // A file that cannot be put aside must not be written over: the load fails as the read did.
    if (error) throw failure;
    const PMString lost = FieldsHeldOnlyInTheSnapshot(definitions);
    try {
        _LoadDataFromSource(eForceRefresh);
    } catch (...) {
        // The load failed before a new snapshot took the name: the file goes back to its place.
        if (!fs::exists(snapshot, error)) fs::rename(kept, snapshot, error);
        throw;
    }
    // Named as the file system names them: the user finds the files with these paths. A look-up
    // that loads with its alerts off tells the note once it returns (TBProjectManager).
    const PMString message =
        UnusableSnapshotMessage(fName, Untranslatable(snapshot.string().c_str()), failure,
                                Untranslatable(kept.string().c_str()), lost);
    if (!TBRunMessages::Note(message)) CAlert::WarningAlert(message);
}

void TBProject::_LoadAll(int32 flags)
{
    // A save cut short between Fields.xml and the snapshot is finished before either is read.
    if (flags & (eFieldDefinitions | eRecords)) {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (manager) _FinishInterruptedSave();
    }
    const bool16 multiUser = _IsMultiUserWorkspace();
    if (flags == eAllParts) fConfigurationEncrypted = kFalse;
    // A load while the host is not running yet (or any more) shows no progress bar.
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    std::optional<SuppressProgressBarDisplay> quiet;
    if (!application || application->GetApplicationState() != IApplication::kRunning) quiet.emplace(kTrue);
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) throw TBError(__FILE__, __LINE__);
    Log("_LoadAll '" + fName.GetUTF8String() + "' ");

    if (flags & eDatasource) {
        Log("eDatasource ");
        if (_ReadXML<ITBDataProvider>(this, "datasource", ITBProjectManager::eDatasourceFile))
            fConfigurationEncrypted = kTrue;
    }
    if (flags & eUserDataSourceData) {
        Log("eUserDataSourceData ");
        _ReadOptionalXML<ITBUserDataProviderData>("userdatasource", ITBProjectManager::eUserDatasourceFile);
    }
    if ((flags & eFieldDefinitions) && highLevel->HasOwnFieldDefinitions()) {
        Log("eFieldDefinitions ");
        if (_ReadXML<ITBFieldDefinitionList>(this, "fielddefinitions", ITBProjectManager::eFieldsFile))
            fConfigurationEncrypted = kTrue;
    }
    if (flags & eTags) {
        Log("eTags ");
        _ReadOptionalXML<ITBTextTagCollection>("texttags", ITBProjectManager::eTagsFile);
    }
    if (flags & ePagination) {
        Log("ePagination ");
        _ReadOptionalXML<ITBPaginationOptions>("pagination", ITBProjectManager::ePaginationFile);
    }

    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions) throw TBError(__FILE__, __LINE__);

    bool fromSource = false;
    bool contentCurrent = false;
    const uint32 cacheWrites = fFormattedContentWrites;
    const ITBProjectHighLevel::eCacheType cacheType = highLevel->GetCacheType();
    if (flags & eRecords) {
        Log("eRecords ");
        if (cacheType == ITBProjectHighLevel::eCacheDisabled) {
            Log("{ tbProjectHighLevel->GetCacheType() == ITBProjectHighLevel::eCacheDisabled }");
        } else if (cacheType == ITBProjectHighLevel::eCacheOff) {
            Log("{ tbProjectHighLevel->GetCacheType() == ITBProjectHighLevel::eCacheOff }");
            _LoadDataFromSource(eForceRefresh);
            fromSource = true;
        } else if (cacheType == ITBProjectHighLevel::eCacheOn && multiUser && ConfigurationFilesNewerThanSnapshot()) {
            // Another machine changed the configuration after this one's snapshot was
            // written: the snapshot no longer fits it.
            _LoadDataFromSource(eForceRefresh);
            fromSource = true;
        } else if (cacheType == ITBProjectHighLevel::eCacheOn) {
            // Any other kind of cache keeps the records as they are.
            try {
                int32 version = 0;
                _ReadSnapshot(definitions->Length(), version);
                contentCurrent = ShouldCacheFormattedData() && _ReadFormattedContent();
            } catch (const TBError& failure) {
                // Without a snapshot there is nothing to lose: the data source holds the
                // records. A snapshot that is there but cannot be used may hold what only it
                // has (values typed into fields): it is kept and the user told.
                if (failure.GetErrorCode() == kTBFileNotFoundErr)
                    _LoadDataFromSource(eForceRefresh);
                else
                    _LoadDataFromSourceKeepingUnusableSnapshot(failure);
                fromSource = true;
            }
        }
    }
    Log("\r\n");

    // A load from the source relinked, indexed and formatted the records already, and its
    // synchronisation saved them with their cache unless a purge was left to save them.
    if (fromSource) {
        if (ShouldCacheFormattedData() && fFormattedContentWrites == cacheWrites) _WriteFormattedContent();
        return;
    }
    // Records kept from before follow the definitions just read by field name: another
    // machine may have added or removed fields since they were read.
    if (!(flags & eRecords)) FitRecordsToReloadedDefinitions(records, definitions);
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(records, definitions);
    if (flags & eRecords) BuildIndex();
    if (flags & eRecords) _NoteRowHashesKeptBesideSnapshot();
    if (contentCurrent) {
        RecreateFormattedContentForErroneousFields();
        return;
    }
    if (records->Length() == 0) return;
    RecreateFormattedContent(kFalse);
    if (ShouldCacheFormattedData()) _WriteFormattedContent();
}

int32 TBProject::Save(int32 selection, PMString& message, int16 force)
{
    try {
        _SaveThese(selection, force);
    } catch (const TBError& failure) {
        message = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

void TBProject::_SaveThese(int32 mask, int16 force)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    PMString folder;
    manager->GetPathToFile(fName, ITBProjectManager::eDatasourceFile, &folder, nullptr);
    // A session without a workspace folder keeps its projects in memory only: there is no
    // place for their files.
    if (folder.IsEmpty()) return;
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) throw TBError(__FILE__, __LINE__);
    if (_IsMultiUserWorkspace()) {
        PMString message;
        const ErrorCode local = manager->EnsureLocalCacheStorageExists(fName, message);
        if (local != kSuccess) throw TBError(local, message, kTrue);
    }
    // Records are kept only by a project that caches them; field definitions only by one
    // that has its own.
    if (highLevel->GetCacheType() != ITBProjectHighLevel::eCacheOn) mask &= ~(eRecords | eFormattedContent);
    if (!highLevel->HasOwnFieldDefinitions()) mask &= ~eFieldDefinitions;

    _FinishInterruptedSave();
    _RemoveStaleTemporaries();
    // A configuration written without the records must not make the snapshot look stale.
    bool touch = false;
    if (mask & eDatasource) {
        InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
        if (provider && (force || _ShouldWriteXML<ITBDataProvider>(ITBProjectManager::eDatasourceFile)))
            _WriteXML<ITBDataProvider>(this, "datasource", ITBProjectManager::eDatasourceFile, fConfigurationEncrypted,
                                       force);
        touch = touch || !(mask & eRecords);
    }
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    // Saved with the records, new field definitions take their place together with them.
    bool fieldsStaged = false;
    if ((mask & eFieldDefinitions) && list &&
        (force || _ShouldWriteXML<ITBFieldDefinitionList>(ITBProjectManager::eFieldsFile))) {
        if (mask & eRecords) {
            fieldsStaged = _StageXML<ITBFieldDefinitionList>(this, "fielddefinitions", ITBProjectManager::eFieldsFile,
                                                             fConfigurationEncrypted, force);
            if (!fieldsStaged) _SetXMLTimestampFromFile<ITBFieldDefinitionList>(this, ITBProjectManager::eFieldsFile);
        } else {
            _WriteXML<ITBFieldDefinitionList>(this, "fielddefinitions", ITBProjectManager::eFieldsFile,
                                              fConfigurationEncrypted, force);
        }
        if (!fieldsStaged) list->SetDirty(kFalse, kTrue);
    }
    if (mask & eFieldDefinitions) touch = touch || !(mask & eRecords);
    // What the snapshot's save tells of the records holds until this save ends, however it does:
    // the row hashes kept after it take it too.
    const TBRecordStoreRuns::ForgottenAtEnd places(fRecordPlacesOfSave);
    try {
        _SaveTheseAfterFields(mask, force, fieldsStaged);
    } catch (...) {
        if (fieldsStaged) {
            IDFile fields;
            manager->GetPathToFile(fName, ITBProjectManager::eFieldsFile, nullptr, &fields);
            std::error_code ignored;
            std::filesystem::remove(StagedPathOf(fields.GetPath()), ignored);
        }
        throw;
    }
    if (touch) {
        // The row hashes kept for the snapshot hold for it touched as they did before.
        IDFile snapshot;
        manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, nullptr, &snapshot);
        const TBStoredRowHashes::SnapshotStamp before = TBStoredRowHashes::StampOf(snapshot.GetPath());
        TouchSnapshotFile();
        TBStoredRowHashes::Touched(snapshot.GetPath(), before);
    }
    if (mask & eRecords) _KeepRowHashesBesideSnapshot();
}

void TBProject::_SaveTheseAfterFields(int32 mask, int16 force, bool fieldsStaged)
{
    if (mask & eUserDataSourceData) {
        InterfacePtr<ITBUserDataProviderData> settings(this, IID_ITBUSERDATAPROVIDERDATA);
        if (settings)
            _WriteXML<ITBUserDataProviderData>(this, "userdatasource", ITBProjectManager::eUserDatasourceFile,
                                               fConfigurationEncrypted, force);
    }
    if (mask & eTags) {
        InterfacePtr<ITBTextTagCollection> tags(this, IID_ITBTEXTTAGCOLLECTION);
        if (tags)
            _WriteXML<ITBTextTagCollection>(this, "texttags", ITBProjectManager::eTagsFile, fConfigurationEncrypted,
                                            force);
    }
    if (mask & ePagination) {
        InterfacePtr<ITBPaginationOptions> pagination(this, IID_ITBPAGINATIONOPTIONS);
        if (pagination)
            _WriteXML<ITBPaginationOptions>(this, "pagination", ITBProjectManager::ePaginationFile,
                                            fConfigurationEncrypted, force);
    }
    if (fieldsStaged) {
        _ReplaceFieldsAndSnapshotTogether();
        _SetXMLTimestampFromFile<ITBFieldDefinitionList>(this, ITBProjectManager::eFieldsFile);
        InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
        if (list) list->SetDirty(kFalse, kTrue);
    } else if (mask & eRecords) {
        _WriteSnapshot();
    }
    if ((mask & eFormattedContent) && ShouldCacheFormattedData()) _WriteFormattedContent();
    if (mask & eDynamicData) {
        InterfacePtr<ITBDynamicData> dynamicData(this, IID_ITBDYNAMICDATA);
        if (dynamicData && dynamicData->HasFactories())
            _WriteXML<ITBDynamicData>(this, "dynamicdata", ITBProjectManager::eDynamicDataFile, fConfigurationEncrypted,
                                      force);
    }
}

bool16 TBProject::LoadFromWorkspaceIfNeeded(int16)
{
    if (IsLoaded()) return kTrue;
    Utils<ITBCommands> commands;
    UIDRef self = ::GetUIDRef(this);
    InterfacePtr<ICommand> load(commands && self.GetDataBase() ? commands->QueryTBLoadProjectCmd(self) : nullptr);
    if (!load || commands->ProcessCommand(load) != kSuccess) return kFalse;
    return IsLoaded();
}

UIDRef TBProject::CreateEmptyPanel(const PMString& name, bool16 loadDefaults, bool16 openPanel)
{
    Utils<ITBCommands> commands;
    UIDRef self = ::GetUIDRef(this);
    InterfacePtr<ICommand> make(commands && self.GetDataBase()
                                    ? commands->QueryTBDSVNewBossCmd(self, name, loadDefaults, openPanel)
                                    : nullptr);
    if (!make || commands->ProcessCommand(make, kTrue, nullptr) != kSuccess) return UIDRef::gNull;
    const UIDList& made = make->GetItemListReference();
    if (made.IsEmpty() || !made.GetRef(0).GetDataBase() || made.GetRef(0).GetUID() == kInvalidUID)
        return UIDRef::gNull;
    return made.GetRef(0);
}
