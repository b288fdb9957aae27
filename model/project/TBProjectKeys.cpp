// The checks that a project's records and field definitions are usable, and its keys: the
// identifiers built from the key fields, changing the key fields, a new empty record.

#include "TBProject.h"

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <memory>

namespace {

// At most this many duplicated identifiers are named in the message.
constexpr size_t kMaxReportedDuplicates = 20;

PMString Number(int32 value)
{
    PMString text;
    text.AppendNumber(value);
    return text;
}

// Items 0, 1, 2, ... of the "||"-separated text.
K2Vector<PMString> KeyItems(const PMString& keys)
{
    return TBStringUtils::GetItems(keys, PMString("||", PMString::kDontTranslateDuringCall));
}

}  // namespace

void TBProject::_CheckUniqueIdentifiers(ITBRecordList* records, TBRecordKeyIndex* byKey)
{
    if (!records) return;
    // Keys compared where the stores hold them; strings are made for the repeated ones only.
    TBRecordKeyIndex seen;
    seen.Reserve(static_cast<size_t>(records->Length()));
    std::vector<PMString> repeated;
    for (ITBRecord* record : *records) {
        if (!record) continue;
        if (seen.Find(record))
            repeated.push_back(record->GetUniqueIdentifier());
        else
            seen.Add(record);
    }
    if (repeated.empty()) {
        if (byKey) *byKey = std::move(seen);
        return;
    }
    _ThrowRepeatedIdentifiers(repeated);
}

void TBProject::_RemoveDuplicatesAndCheckKeys(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                              TBRecordKeyIndex& byKey)
{
    if (!records || !definitions) throw TBError(__FILE__, __LINE__);
    // Records equal in every field have equal keys when every record has every field and the
    // keys are made of the key fields' contents as they stand (a key field filled down since
    // holds another content than its key). Then, when no key is repeated, no record is a
    // duplicate of another and the keys are unique: one pass over the keys tells both, where
    // hashing every field of every record took longer than the rest of the checks.
    bool keysTell = true;
    for (int32 i = 0; keysTell && i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        keysTell = definition && !(definition->IsKeyField() && definition->GetFillDownOnSynchronize());
    }
    const int32 fields = definitions->Length();
    for (auto at = records->begin(); keysTell && at != records->end(); ++at)
        keysTell = *at && (*at)->GetNumberOfFields() == fields;
    if (keysTell) {
        // Read where the list holds the records, as the project's index reads its own.
        byKey.AddList(records->GetList());
        if (!byKey.HasRepeatedKeys()) return;
        byKey.Clear();
    }
    _HandleRemoveDuplicates(records);
    _CheckUniqueIdentifiers(records, &byKey);
}

void TBProject::_ThrowRepeatedIdentifiers(std::vector<PMString>& repeated)
{
    // Named in the order of the keys, each once.
    std::sort(repeated.begin(), repeated.end());
    K2Vector<PMString> duplicates;
    for (const PMString& key : repeated) {
        if (!duplicates.empty() && duplicates.back() == key) continue;
        if (duplicates.size() == kMaxReportedDuplicates) break;
        duplicates.push_back(key);
    }
    PMString list;
    for (size_t i = 0; i < duplicates.size(); ++i) {
        if (i) list.Append(PMString(", ", PMString::kDontTranslateDuringCall));
        list.Append(duplicates[i]);
    }
    // The source tells where the records stand, where it can: a file by its lines.
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    const PMString where = provider ? provider->DescribeRecordsOfKeys(duplicates) : PMString();
    if (!where.IsEmpty()) {
        list.Append(PMString("\n", PMString::kDontTranslateDuringCall));
        list.Append(where);
    }
    throw TBError(kTBProductsNotUniqueErr, Untranslatable(list));
}

void TBProject::_CheckFieldNamesAreUnique(ITBFieldDefinitionList* definitions)
{
    if (!definitions) return;
    const int32 count = definitions->Length();
    for (int32 i = 0; i < count; ++i) {
        ITBFieldDefinition* first = definitions->GetByIndex(static_cast<uint32>(i));
        if (!first) continue;
        PMString lowered(first->GetName());
        lowered.ToLower();
        for (int32 j = i + 1; j < count; ++j) {
            ITBFieldDefinition* later = definitions->GetByIndex(static_cast<uint32>(j));
            if (later && TBStringUtils::CompareFieldName_FirstIsLowerCase(lowered, later->GetName()))
                throw TBError(kTBFieldNamesNotUniqueErr, Untranslatable(first->GetName()));
        }
    }
}

void TBProject::_CheckFieldsAreConsistent(ITBRecordList* records, ITBFieldDefinitionList* definitions)
{
    if (!records || !definitions) return;
    const int32 expected = definitions->Length();
    for (ITBRecord* record : *records) {
        if (!record) throw TBError(__FILE__, __LINE__);
        const int32 fields = record->GetNumberOfFields();
        if (fields == expected) continue;
        PMString message("0x53500kTBInconsistentFieldsTextKey");
        message.Translate();
        TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), Number(fields));
        TBStringUtils::Replace(message, PMString("~2", PMString::kDontTranslateDuringCall), Number(expected));
        message.Append(PMString("\rRecord Description:\r", PMString::kDontTranslateDuringCall));
        for (int32 k = 0; k < fields; ++k) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(k));
            message.Append(PMString("Field #", PMString::kDontTranslateDuringCall));
            message.Append(Number(k + 1));
            message.Append(PMString(" : ", PMString::kDontTranslateDuringCall));
            if (field) message.Append(field->GetContent());
            message.Append(PMString("\r", PMString::kDontTranslateDuringCall));
        }
        throw TBError(kTBUnexpectedErr, Untranslatable(message));
    }
}

void TBProject::BuildUniqueIdentifiers(ITBRecordList* records)
{
    if (!records) return;
    for (ITBRecord* record : *records)
        if (record) record->BuildUniqueIdentifier();
}

void TBProject::_ReplaceTBRecordFieldDefinitionsAndBuildKeys(ITBRecordList* records,
                                                             const std::vector<ITBFieldDefinition*>& definitions)
{
    if (!records) return;
    TBRecord::SetDefinitionsAndBuildKeys(records->begin(), records->end(), definitions);
}

void TBProject::_ReplaceTBRecordFieldDefinitionsAndBuildKeys(ITBRecordList* records,
                                                             ITBFieldDefinitionList* definitions)
{
    // A record with more or fewer fields than definitions would be linked to the wrong
    // definitions or left half linked: refuse it with the record's description.
    if (!records) return;
    std::vector<ITBFieldDefinition*> list;
    if (!definitions) return _ReplaceTBRecordFieldDefinitionsAndBuildKeys(records, list);
    for (int32 i = 0; i < definitions->Length(); ++i) list.push_back(definitions->GetByIndex(static_cast<uint32>(i)));
    if (TBRecord::SetDefinitionsAndBuildKeys(records->begin(), records->end(), list, true)) return;
    _CheckFieldsAreConsistent(records, definitions);
    // A record missing from the list is refused as the check refuses it.
    throw TBError(__FILE__, __LINE__);
}

int32 TBProject::SetKeys(K2Vector<PMString>& names)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!definitions || !records) return 1;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) continue;
        const bool key = std::find(names.begin(), names.end(), definition->GetName()) != names.end();
        definition->SetKeyField(key ? kTrue : kFalse);
    }
    BuildUniqueIdentifiers(records);
    BuildIndex();
    try {
        _CheckUniqueIdentifiers(records);
    } catch (const TBError& error) {
        return error.GetErrorCode();
    }
    PMString message;
    // Snapshot (1) and field definitions (4).
    return Save(5, message, kFalse);
}

int32 TBProject::ChangeKeys(const PMString& keys)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return 1;
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    if (!utils) return kTBInternalErr;
    K2Vector<PMString> previous;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) previous.push_back(definition->GetName());
    }
    K2Vector<PMString> names = KeyItems(keys);
    for (const PMString& name : names)
        if (!definitions->GetByName(name)) return kTBKeyFieldIsMissingErr;
    const int32 result = SetKeys(names);
    if (result != kSuccess) SetKeys(previous);
    // Views keep their rows by the records' old identifiers: they are closed, and the project
    // with its last view.
    else
        utils->CloseOpenDSVs(kFalse, kTrue);
    return result;
}

ITBRecord* TBProject::AddNewEmptyRecord(const PMString& keys)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return nullptr;
    if (fRecordIndex.Size() != static_cast<size_t>(records->Length())) BuildIndex();
    if (!keys.IsEmpty() && FindIndexedRecord(keys)) return nullptr;
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    if (!definitions || !factory) return nullptr;
    TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
    record->SetSynchroniseStatus(ITBRecord::kInserted);
    const K2Vector<PMString> items = KeyItems(keys);
    size_t nextItem = 0;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) return nullptr;
        ITBField* field = factory->NewField();
        if (!field) return nullptr;
        field->SetFieldDefinition(definition);
        record->AddField(field);
        if (definition->IsKeyField() && !keys.IsEmpty() && nextItem < items.size())
            field->SetContent(items[nextItem++], ITBField::kContentSourceDefault, record.get());
    }
    if (!keys.IsEmpty()) record->BuildUniqueIdentifier();
    record->SetIndex(records->Length());
    // One insertion into the index: pickups add records one by one.
    AddRecord(record.get());
    return record.get();
}
