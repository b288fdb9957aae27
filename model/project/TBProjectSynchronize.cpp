// Synchronising a project with its data source: the source is read into a fresh record
// list, checked, and takes the place of the project's records; the project is then saved.

#include "TBProject.h"

#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBUIDataProvider.h"
#include "TBError.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <vector>

namespace {

PMString Untranslatable(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

bool HostIsRunning()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return false;
    InterfacePtr<IApplication> application(session->QueryApplication());
    return application && application->GetApplicationState() == IApplication::kRunning;
}

}  // namespace

void TBProject::_ExecuteScriptEvent(const PMString& eventName)
{
    const TBError result = ExecuteScriptEvent(eventName, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (result.GetErrorCode() != kSuccess) throw result;
}

void TBProject::_CleanseFields(ITBRecordList* records, int16 warn)
{
    if (!records) return;
    bool cleansed = false;
    for (ITBRecord* record : *records) {
        if (!record) throw TBError(__FILE__, __LINE__);
        for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
            if (!field) throw TBError(__FILE__, __LINE__);
            if (field->CleanseContent() == 1) cleansed = true;
        }
    }
    if (cleansed && warn == 1) CAlert::WarningAlert(PMString("0x53500kTBDataContainsIllegalControlChars"));
}

int32 TBProject::DoSynchronize(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated,
                               uint32& deleted, PMString& error, eSynchronizeType type, int16 flag)
{
    try {
        _ExecuteScriptEvent(Untranslatable("PreSynchronizeWithDataSource"));
        _DoSynchronize(fieldsChanged, unchanged, newCount, updated, deleted, type, flag);
        _ExecuteScriptEvent(Untranslatable("PostSynchronizeWithDataSource"));
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

void TBProject::_SnapshotUsingDataProvider(ITBRecordList* records, ITBFieldDefinitionList* definitions, int16 flag,
                                           eSynchronizeType& type)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBUIDataProvider> ui(this, IID_ITBUIDATAPROVIDER);
    PMString message;
    int32 result = 0;
    if (ui && type != eSilent && HostIsRunning())
        result = ui->LoadRecordsWithUI(records, definitions, type, flag);
    else
        result = provider->LoadRecords(records, definitions, type, &message);
    switch (result) {
    case 0:
        return;
    case 6:
        if (!message.IsEmpty()) throw TBError(kTBSyncErr, message);
        throw TBError(kTBSilentErr);
    case 2:
        throw TBError(kTBSilentErr);
    case 4:
        throw TBError(kCancel);
    default:
        throw TBError(kTBSyncErr, provider->GetSpecifier());
    }
}

void TBProject::_DoSynchronize(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated,
                               uint32& deleted, eSynchronizeType type, int16 flag)
{
    fieldsChanged = 0;
    unchanged = newCount = updated = deleted = 0;
    // Comparing records with the source, replacing and silent synchronisations need the
    // record comparison, which is not built: say so rather than do half of it.
    if (type != eForceRefresh)
        throw TBError(kTBUnexpectedErr,
                      Untranslatable("Only a full refresh from the data source is available: records cannot be "
                                     "compared with it yet."));

    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBRecordList> newRecords(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> newDefinitions(newRecords, IID_ITBFIELDDEFINITIONLIST);
    if (!newRecords || !newDefinitions) throw TBError(__FILE__, __LINE__);
    newRecords->Reserve(records->Length());

    _SnapshotUsingDataProvider(newRecords, newDefinitions, flag, type);
    if (newDefinitions->Length() == 0) newDefinitions->Clone(definitions);
    _CleanseFields(newRecords, 1);
    _CheckFieldsAreConsistent(newRecords, newDefinitions);
    _CheckFieldNamesAreUnique(newDefinitions);

    // A full refresh takes the source's fields in the source's order; a field the project
    // already knows keeps the project's definition, so its settings (key flag, masks,
    // cleansing) stay as the user made them.
    std::vector<ITBFieldDefinition*> chosen;
    for (int32 i = 0; i < newDefinitions->Length(); ++i) {
        ITBFieldDefinition* fresh = newDefinitions->GetByIndex(static_cast<uint32>(i));
        ITBFieldDefinition* known = fresh ? definitions->GetByName(fresh->GetName()) : nullptr;
        chosen.push_back(known ? known : fresh);
    }
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(newRecords, chosen);
    _CheckUniqueIdentifiers(newRecords);

    // Nothing of the project has changed so far; from here on the records are replaced.
    for (ITBFieldDefinition* definition : chosen) definition->AddRef();
    definitions->EmptyList();
    for (ITBFieldDefinition* definition : chosen) {
        definitions->Append(definition);
        definition->Release();
    }
    definitions->SetDirty(kTrue, kFalse);
    records->Copy(newRecords->GetList());
    IndexRecords(records);
    newCount = static_cast<uint32>(records->Length());
    fieldsChanged = 1;

    BuildIndex();
    SetSynchroniseTimeAsNow();
    RecreateFormattedContent(1);
    SetSynchroniseCount(GetSynchroniseCount() + 1);
    SetLoadState(3);
    SetRevisionNumber(GetRevisionNumber() + 1);
    PMString message;
    const int32 saved = Save(0xFFFF, message, kFalse);
    if (saved != kSuccess) throw TBError(saved, message);
}
