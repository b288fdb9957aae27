// Reconciling the fields the data source delivers with the project's own: whether the two
// sets match, the path that replaces the project's records and definitions when they do not
// (the project's settings survive by field name, the source decides which fields exist and
// their order), the checks and clean-up of field names, and the automatic key field of a
// source without keys.

#include "TBProject.h"

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>

namespace {

// Turns a delivery whose fields differ from the project's into the project's own data.
// _DoSynchronizeFieldMismatch drives the path: the project's settings are merged into the
// delivered definitions, the delivered records are bound to these, checked and indexed, kept
// content is carried over by record key, and then the record lists are swapped and the definitions
// cloned. A delivery that cannot be taken is refused by throwing TBError, and the checks come
// before the swap and the clone. The helpers work on the lists passed to them, except that
// _CreateNewFieldDefinitions fetches the project's own definitions itself.
bool SameName(const PMString& a, const PMString& b)
{
    return a.Compare(kFalse, b) == 0;
}

// Gives the form under which two spellings of a field name count as the same: lower case and
// stripped of white space, so "Price " and "price" both become "price". It is for comparing only;
// the caller stores the original spelling.
PMString Folded(const PMString& name)
{
    PMString folded(name);
    folded.ToLower();
    folded.StripWhiteSpace();
    return folded;
}

}  // namespace

// Compares position by position, so the same fields in another order do not match. Names are
// compared without regard to case. Beyond the name only the custom and created flags count: a
// difference in type or key flag alone still gives kTrue. A null list or a null entry gives
// kFalse.
int16 TBProject::_FieldSetsMatch(ITBFieldDefinitionList* a, ITBFieldDefinitionList* b)
{
    if (!a || !b || a->Length() != b->Length()) return kFalse;
    for (int32 i = 0; i < a->Length(); ++i) {
        const ITBFieldDefinition* x = a->GetByIndex(static_cast<uint32>(i));
        const ITBFieldDefinition* y = b->GetByIndex(static_cast<uint32>(i));
        if (!x || !y || !SameName(x->GetName(), y->GetName())) return kFalse;
        if (x->IsCustomField() != y->IsCustomField() || x->IsCreated() != y->IsCreated()) return kFalse;
    }
    return kTrue;
}

// Merges the project's settings into the delivered definitions in place; the project's own list is
// only read. Both key checks run before the first definition is changed, so a throw leaves
// newDefinitions as delivered.
void TBProject::_CreateNewFieldDefinitions(ITBFieldDefinitionList* newDefinitions)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions || !newDefinitions) throw TBError(__FILE__, __LINE__);
    std::vector<ITBFieldDefinition*> keys;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) keys.push_back(definition);
    }
    // Runs before the order check so that a key that is gone is reported by its name, and not as a
    // change of order.
    for (ITBFieldDefinition* key : keys)
        if (!newDefinitions->GetByName(key->GetName())) throw TBError(kTBKeyFieldIsMissingErr, key->GetName());
    // Looks for the project's keys as a subsequence of the delivered fields; other fields may lie
    // between them. With keys A, B the delivery A, X, B brings next to 2 and passes. The delivery
    // B, A finds A only at its end, next stays at 1, and the order error is thrown.
    size_t next = 0;
    for (int32 i = 0; i < newDefinitions->Length() && next < keys.size(); ++i) {
        ITBFieldDefinition* fresh = newDefinitions->GetByIndex(static_cast<uint32>(i));
        if (fresh && SameName(fresh->GetName(), keys[next]->GetName())) ++next;
    }
    if (next < keys.size()) throw TBError(kTBOrderOfKeyFieldsChangedErr);

    for (int32 c = 0; c < newDefinitions->Length(); ++c) {
        ITBFieldDefinition* fresh = newDefinitions->GetByIndex(static_cast<uint32>(c));
        if (!fresh) continue;
        if (ITBFieldDefinition* known = definitions->GetByName(fresh->GetName())) {
            // Both flags are read before Clone, which writes the project's settings over the
            // delivered definition. Whether a field is created is the source's to say, so that
            // flag is put back afterwards.
            const bool16 created = fresh->IsCreated();
            const bool16 wasCustom = fresh->IsCustomField();
            fresh->Clone(known);
            fresh->SetIsCreated(created);
            // A custom field of the project whose name the source now delivers as a plain field
            // becomes plain. Its custom content has to go too, or the definition would still carry
            // a rule for computing what the source supplies.
            if (known->IsCustomField() && !wasCustom) {
                fresh->SetIsCustomField(kFalse);
                fresh->SetCustomFieldContent(PMString());
            }
        }
        // Set after Clone, which may have brought the project's former position along: the order
        // is the source's. It applies to fields new to the project as well.
        fresh->SetLogicalPosition(static_cast<int16>(c));
        if (fresh->GetType() == ITBFieldDefinition::eFieldType(0)) fresh->SetType(ITBFieldDefinition::eFieldType(1));
    }
}

// Flags the values of fields the project does not have yet. The index k serves for both the
// definition and the record's field, so the records must hold their fields in the order of
// newDefinitions. projectDefinitions must still be the list from before the delivery was taken;
// afterwards no field would count as new.
void TBProject::_MarkNewFieldsAsUpdated(ITBRecordList* newRecords, ITBFieldDefinitionList* projectDefinitions,
                                        ITBFieldDefinitionList* newDefinitions)
{
    if (!newRecords || !projectDefinitions || !newDefinitions) return;
    for (int32 k = 0; k < newDefinitions->Length(); ++k) {
        ITBFieldDefinition* fresh = newDefinitions->GetByIndex(static_cast<uint32>(k));
        if (!fresh || projectDefinitions->GetByName(fresh->GetName())) continue;
        // Marked where the values lie, without making field objects.
        for (ITBRecord* record : *newRecords)
            if (record && k < record->GetNumberOfFields())
                TBRecord::SetFlagsAt(
                    record, k, static_cast<ITBField::Flags>(TBRecord::FlagsAt(record, k) | ITBField::kUpdatedBySync));
    }
}

// Gives a delivered field the project's spelling of its name when the two differ only in case or
// white space. Definitions are matched by name in _CreateNewFieldDefinitions, so the renaming
// helps only if it is done before that merge; otherwise the field is taken for a new one and a key
// field for a missing one.
void TBProject::_SyncFieldsWithWhiteSpaceMismatch(ITBFieldDefinitionList* projectDefinitions,
                                                  ITBFieldDefinitionList* newDefinitions)
{
    if (!projectDefinitions || !newDefinitions) return;
    for (int32 i = 0; i < newDefinitions->Length(); ++i) {
        ITBFieldDefinition* fresh = newDefinitions->GetByIndex(static_cast<uint32>(i));
        if (!fresh || projectDefinitions->GetByName(fresh->GetName())) continue;
        const PMString wanted = Folded(fresh->GetName());
        PMString match;
        for (int32 p = 0; p < projectDefinitions->Length(); ++p) {
            ITBFieldDefinition* known = projectDefinitions->GetByIndex(static_cast<uint32>(p));
            // The search does not stop at a hit: if several project names fold alike, the last one
            // is taken.
            if (known && Folded(known->GetName()) == wanted) match = known->GetName();
        }
        if (!match.IsEmpty()) fresh->SetName(match);
    }
}

// Returns kTrue if at least one name was changed. The characters are removed from a copy, and the
// definition is written only when the utility answers 1.
int16 TBProject::_CleanupFieldNames(ITBFieldDefinitionList* definitions)
{
    Utils<ITBUtils> utils;
    if (!definitions || !utils) return kFalse;
    int16 changed = kFalse;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) continue;
        PMString name(definition->GetName());
        if (utils->RemoveIllegalFieldNameChars(name) != 1) continue;
        definition->SetName(name);
        changed = kTrue;
    }
    return changed;
}

// Shows one warning for the whole list, however many names were cleaned, and none if all stayed as
// they were.
void TBProject::_HandleCleanupFieldNames(ITBFieldDefinitionList* definitions)
{
    if (_CleanupFieldNames(definitions))
        CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBInvalidCharsInFieldNames"), 0x5350c);
}

void TBProject::_CheckForEmptyFieldNames(ITBFieldDefinitionList* definitions)
{
    if (!definitions) return;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->GetName().IsEmpty()) throw TBError(kTBFieldNameIsBlankErr);
    }
}

// Returns kTrue only when a key field was added. One key field of either kind, custom or not, is
// enough to leave the list alone.
int16 TBProject::_AddCustomKeyFieldIfNeeded(ITBFieldDefinitionList* definitions, ITBRecordList* records)
{
    if (!definitions) return kFalse;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) return kFalse;
    }
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    TBRefCountedPtr<ITBFieldDefinition> key(factory->NewFieldDefinition(), kTrue);
    if (!key.get()) throw TBError(__FILE__, __LINE__);
    key->SetType(ITBFieldDefinition::eFieldType(1));
    key->SetIsCustomField(kTrue);
    key->SetKeyField(kTrue);
    // Adding fails only when no definition can be made; a few more tries under other
    // names are all that is worth it.
    constexpr int32 kAttempts = 10;
    for (int32 attempt = 1; attempt <= kAttempts; ++attempt) {
        // The names tried are "Key", then "Key #2" up to "Key #10"; after the tenth refusal the
        // method throws.
        PMString name("Key", PMString::kDontTranslateDuringCall);
        if (attempt > 1) {
            name.Append(" #");
            name.AppendNumber(attempt);
        }
        key->SetName(name);
        if (AddCustomField(key.get(), definitions, records) == 0) return kTrue;
    }
    throw TBError(__FILE__, __LINE__);
}

// Numbers the records from 1 in list order, in the first field that is both key and custom. The
// values therefore follow the order of the delivery: a record that moves in the list gets another
// number. Returns kFalse if there is no such field.
int16 TBProject::_SetCustomKeyFieldValues(ITBFieldDefinitionList* definitions, ITBRecordList* records)
{
    if (!definitions || !records) return kFalse;
    int32 position = -1;
    for (int32 i = 0; i < definitions->Length() && position < 0; ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField() && definition->IsCustomField()) position = i;
    }
    if (position < 0) return kFalse;
    int32 n = 0;
    for (ITBRecord* record : *records) {
        // Counted before the field is looked up, so a skipped record still uses up its number: the
        // third entry gets 3 even if the second was null.
        ++n;
        ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(position)) : nullptr;
        if (!field) continue;
        PMString number;
        number.AppendNumber(n);
        field->SetCustomFieldContent(number);
        field->CreateFormattedContent(record);
    }
    return kTrue;
}

// Carries content from the project's records to the delivered ones with the same key. Both sides
// need their keys built, and projectRecords must still hold the former records, so it has to run
// before the lists are swapped.
void TBProject::_CopyCustomFieldContent(ITBFieldDefinitionList* projectDefinitions, ITBRecordList* projectRecords,
                                        ITBFieldDefinitionList* newDefinitions, ITBRecordList* newRecords)
{
    if (!projectDefinitions || !projectRecords || !newDefinitions || !newRecords) return;
    std::vector<PMString> kept;
    for (int32 i = 0; i < projectDefinitions->Length(); ++i) {
        ITBFieldDefinition* definition = projectDefinitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) continue;
        ITBFieldDefinition* namesake = newDefinitions->GetByName(definition->GetName());
        // Content is kept for fields excluded from synchronising, and for fields that are custom
        // on both sides. A custom field that the source now delivers as plain is left out, so the
        // source's value stands.
        if (definition->GetExcludeFromSynchronize() ||
            (definition->IsCustomField() && namesake && namesake->IsCustomField()))
            kept.push_back(definition->GetName());
    }
    if (kept.empty()) return;
    // The first new record of each identifier, found by key instead of scanning the new
    // records once per project record.
    TBRecordKeyIndex byKey;
    byKey.Reserve(static_cast<size_t>(newRecords->Length()));
    for (ITBRecord* record : *newRecords) byKey.Add(record);
    for (ITBRecord* old : *projectRecords) {
        ITBRecord* fresh = byKey.Find(old);
        if (!fresh) continue;
        for (const PMString& name : kept) {
            // Looked up by name on each side, as a field may lie at another position in the
            // delivery.
            ITBField* from = old->GetFieldByName(name);
            ITBField* to = fresh->GetFieldByName(name);
            if (from && to) to->SetContent(from->GetContent(), ITBField::kContentSourceDefault, fresh);
        }
    }
}

void TBProject::_DoSynchronizeFieldMismatch(int16 compare, ITBRecordList* projectRecords,
                                            ITBFieldDefinitionList* projectDefinitions, ITBRecordList* newRecords,
                                            ITBFieldDefinitionList* newDefinitions, uint32& unchanged, uint32& newCount,
                                            uint32& updated, uint32& deleted, eSynchronizeType type)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider || !projectRecords || !projectDefinitions) throw TBError(__FILE__, __LINE__);
    // Also refuses a null newDefinitions, which is not checked above.
    _CreateNewFieldDefinitions(newDefinitions);
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(newRecords, newDefinitions);
    _FillDownFields(newDefinitions, newRecords);
    // Comes after the merge, so it judges the names the project would really take.
    _CheckForEmptyFieldNames(newDefinitions);
    TBRecordKeyIndex delivered;
    _RemoveDuplicatesAndCheckKeys(newRecords, newDefinitions, delivered);
    // The index of the delivered records is the project's once it takes them, unless a key
    // changes on the way.
    const uint64 keysIndexed = TBRecord::CountKeyChanges();
    _ConfirmDeletions(newRecords, type, &delivered);
    // With compare at zero the four counts are left as the caller set them.
    if (compare) _CompareRecordSets(newRecords, newDefinitions, unchanged, newCount, updated, deleted);
    _CopyCustomFieldContent(projectDefinitions, projectRecords, newDefinitions, newRecords);
    IndexRecords(newRecords);

    // Every check passed: only now does the project take the source's records and fields.
    // The lists trade their records: copied, a million references were taken and the
    // delivery's dropped at once. The project's records of before go with the delivery's list,
    // before the records taken are formatted and saved.
    projectRecords->GetList().Swap(newRecords->GetList());
    newRecords->EmptyList();
    // The project keeps its own list object and takes over the content, so pointers to the list
    // stay valid.
    projectDefinitions->Clone(newDefinitions);
    projectDefinitions->SetDirty(kFalse, kTrue);

    const int32 loadState = GetLoadState();
    SetLoadState(3);
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    if (!utils) throw TBError(__FILE__, __LINE__);
    for (int32 i = 0; i < utils->CountDSVs(); ++i) AdoptFieldDefinitionsInView(utils->GetNthDSV(i), kFalse);
    SetLoadState(loadState);
    // The records were bound to the delivery's definitions further up. They now belong to the
    // project and have to be bound to its own list.
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(projectRecords, projectDefinitions);
    TakeIndex(projectRecords, delivered, keysIndexed);
}
