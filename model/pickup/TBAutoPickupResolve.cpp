// The regular pickup's second half: parsed records matched to the project's records (or
// made new ones), their fields marked up from the end of the text, new records taken up.

#include "TBAutoPickup.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr ITBField::eContentSource kPickedUp = static_cast<ITBField::eContentSource>(1);

std::u16string Lower(const PMString& text)
{
    PMString lower(text);
    lower.ToLower();
    return lower.Units();
}

// Records by their key ignoring case; the first of equal keys wins, as a walk of the list would.
class CaseInsensitiveKeys {
public:
    // Built once for a whole pickup. A record that joins the list later has to be passed to Add,
    // or Find will not see it.
    explicit CaseInsensitiveKeys(ITBRecordList* records)
    {
        for (int32 i = 0; i < records->Length(); ++i)
            if (ITBRecord* record = records->GetAt(i)) Add(record);
    }
    // emplace leaves an existing entry alone, which is what lets the first of equal keys win.
    void Add(ITBRecord* record) { fByKey.emplace(Lower(record->GetUniqueIdentifier()), record); }
    ITBRecord* Find(const PMString& key) const
    {
        const auto found = fByKey.find(Lower(key));
        return found == fByKey.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::u16string, ITBRecord*> fByKey;
};

PMString Describe(const TBParsedRecord& record, const TBParsedField& field)
{
    PMString text("the field \"");
    text.Append(field.fName);
    text.Append(PMString("\" of \""));
    // A parsed record without a project record is described with an empty key.
    text.Append(record.fRecord ? record.fRecord->GetUniqueIdentifier() : PMString());
    text.Append(PMString("\""));
    return text;
}

}  // namespace

// Builds a key from each parsed record, looks it up, and links the parsed fields to the project's.
// A parsed record that cannot be resolved keeps a null fRecord, which ProcessInReverseOrder passes
// over, so it does not make the result an error. The result is 2 when the project's lists are not
// available and 0 otherwise.
int32 TBAutoPickup::ResolveRecords(std::vector<TBParsedRecord>& records, ITBProject* project)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
    if (!definitions || !list) return 2;
    std::vector<PMString> keyNames;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) keyNames.push_back(definition->GetName());
    }
    CaseInsensitiveKeys keys(list);
    for (TBParsedRecord& parsed : records) {
        PMString key;
        // Without key fields there is nothing to identify a record by, so no parsed record is
        // resolved.
        bool complete = !keyNames.empty();
        for (size_t k = 0; k < keyNames.size() && complete; ++k) {
            const TBParsedField* field = parsed.GetFieldByName(keyNames[k]);
            complete = field != nullptr;
            if (!complete) break;
            // The joined key is compared with GetUniqueIdentifier, so the separator and the order
            // of the definitions matter. Key fields with "12" and "M" give "12||M".
            if (k > 0) key.Append(PMString("||"));
            key.Append(field->fContent);
        }
        if (!complete) continue;
        PMString heading(key);
        heading.ToUpper();
        if (heading == PMString("CODE")) continue;  // a column heading, not a record

        ITBRecord* record = keys.Find(key);
        if (!record) {
            // The key as written is tried first, so a record whose own key has an asterisk is
            // preferred. After that "12*" also finds the record "12".
            PMString unstarred(key);
            std::erase(unstarred.Units(), u'*');
            record = keys.Find(unstarred);
        }
        if (!record && fAddNewRecords == 1) {
            record = AddNewRecord(project);
            if (record) {
                for (int32 i = 0; i < definitions->Length(); ++i) {
                    ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
                    // A definition without a parsed counterpart leaves the new field as it was
                    // made.
                    const TBParsedField* found = definition ? parsed.GetFieldByName(definition->GetName()) : nullptr;
                    ITBField* field = found ? record->GetFieldByName(definition->GetName()) : nullptr;
                    if (field) field->SetContent(found->fContent, kPickedUp, record);
                }
                // The identifier depends on the contents of the key fields, so it is built after
                // the loop has set them and before keys.Add reads it.
                record->BuildUniqueIdentifier();
                // Taken before Append, the length is the index the record is about to get: 5 in a
                // list of five.
                record->SetIndex(list->Length());
                list->Append(record);
                // Lets a later parsed record with the same key find this one instead of adding
                // another.
                keys.Add(record);
            }
        }
        if (!record) continue;
        parsed.fRecord = record;
        // Null where the record has no field of that name; such a field is skipped when the
        // markers go in.
        for (TBParsedField& field : parsed.fFields) field.fField = record->GetFieldByName(field.fName);
    }
    return 0;
}

// Makes a record with one field for each definition, in their order, and notes it in fNewRecords.
// It is not in the project's list yet: ResolveRecords appends it once its contents and identifier
// are set.
ITBRecord* TBAutoPickup::AddNewRecord(ITBProject* project)
{
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!factory || !definitions) return nullptr;
    ITBRecord* record = factory->NewRecord();
    if (!record) return nullptr;
    fNewRecords.Append(record);
    record->SetSynchroniseStatus(ITBRecord::kInserted);
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        ITBField* field = definition ? factory->NewField() : nullptr;
        // Stopping instead of skipping keeps the fields in line with their definitions, so field i
        // belongs to definition i.
        if (!field) break;
        field->SetFieldDefinition(definition);
        record->AddField(field);
    }
    return record;
}

// Every field from the highest position down, so that the positions still waiting keep
// their meaning; fields of one position in the order they were parsed.
int32 TBAutoPickup::ProcessInReverseOrder(ITextModel* story, ITBProject* project,
                                          std::vector<TBParsedRecord>& records, PMString& stoppedAt)
{
    // Refers to a parsed field by its indexes, so sorting moves these small entries and leaves the
    // records in place.
    struct Entry {
        int32 fPosition;
        size_t fRecord;
        size_t fField;
    };
    std::vector<Entry> entries;
    for (size_t r = 0; r < records.size(); ++r)
        for (size_t f = 0; f < records[r].fFields.size(); ++f)
            entries.push_back({records[r].fFields[f].fPosition, r, f});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.fPosition > b.fPosition; });

    Utils<ITBTextMarkers> markers;
    Utils<ITBCommands> commands;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    int32 status = 0;
    for (const Entry& entry : entries) {
        TBParsedRecord& parsed = records[entry.fRecord];
        TBParsedField& field = parsed.fFields[entry.fField];
        // Fields of unresolved records, and names the record does not know, stay plain text.
        if (!parsed.fRecord || !field.fField) continue;
        // fLength counts the text as found, including characters SetContent dropped; the length of
        // fContent could end the range too early.
        const RangeData range(field.fPosition, field.fPosition + field.fLength);
        if (!MayBecomeField(story, range)) continue;
        // The end goes in before the start. For a field at 10 with four characters the end enters
        // at 14 and the start at 10; the other way round, the start marker would push the field's
        // end away from 14.
        if (!markers ||
            !markers->InsertFieldMarker(story, range.End(), ITBTagBoundsAttrData::eFieldEnd, project, parsed.fRecord,
                                        field.fField, 0) ||
            !markers->InsertFieldMarker(story, range.Start(), ITBTagBoundsAttrData::eFieldStart, project,
                                        parsed.fRecord, field.fField, 0)) {
            // Status 4 means a marker could not be inserted, and 3 below that the placed count
            // could not be raised. Fields handled before the failure keep their markers and
            // contents.
            stoppedAt = Describe(parsed, field);
            status = 4;
            break;
        }
        InterfacePtr<ICommand> count(commands && db ? commands->QueryTBIncrementPlacedCountCmd(
                                                          UIDRef(db, db->GetRootUID()), project, parsed.fRecord,
                                                          field.fField, nullptr)
                                                    : nullptr);
        if (!count || commands->ProcessCommand(count) == kFailure) {
            stoppedAt = Describe(parsed, field);
            status = 3;
            break;
        }
        // Comes last, so that an existing record takes the picked up content only after both
        // markers and the count have succeeded.
        field.fField->SetContent(field.fContent, kPickedUp, parsed.fRecord);
    }
    // The positions no longer fit the story once markers are in, so the caller's records are
    // emptied, after a failure as well. What the caller needs for a message is already copied into
    // stoppedAt.
    records.clear();
    return status;
}

// A failed save keeps the new records in memory and says so: reloading the project would
// drop them while the document already holds their markers.
int32 TBAutoPickup::AssimilateNewRecords(ITBProject* project, ITextModel* story)
{
    InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!list || !utils) return 2;
    int32 result = 0;
    PMString message;
    // A result other than 0 is a failure, with the reason in message. The document is still
    // synchronised and the views redrawn afterwards, because the new records are in use either
    // way.
    if (project->Save(0xFFFF, message, 0) != 0) {
        PMString alert("The new records could not be saved: ");
        alert.Append(message);
        alert.Append(PMString(". They stay in the data source until it is saved."));
        // The text is put together here and is not a key, so it must be shown as it stands.
        alert.SetTranslatable(kFalse);
        CAlert::ErrorAlert(alert);
        result = 1;
    }
    // The document picked up from (the front one in the usual case).
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    // The root UID of a document's database is the document itself. The front document stands in
    // when there is no story to take a database from.
    const UIDRef document = db ? UIDRef(db, db->GetRootUID()) : DocumentManager::Get().GetFrontDocument();
    if (InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>()); manager)
        manager->NewSynchroniseWithDocument(document);
    utils->RedrawDSVs(0x38);
    // 0 when saved, 1 after a failed save even though the steps above have run; 2 was returned
    // earlier if nothing could be done.
    return result;
}
