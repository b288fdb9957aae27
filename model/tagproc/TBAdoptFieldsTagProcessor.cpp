/*
 * Walks a document's tagged text, frames, tables and rule content and makes what it accepts name
 * the target data source. The walk's callbacks filter the items and pass field markers and field
 * frames to the two AdoptField overloads. Both resolve key and field against the target, may
 * obtain a new record through MissingRecord, and change names together with placed counts: text as
 * one abortable sequence, frames mostly through one retagging command. The created records, the
 * user's answer and the layer noted at construction are shared by the whole run, and the
 * destructor finishes and saves the target if records were made.
 */
#include "TBAdoptFieldsTagProcessor.h"

#include "ITBCommands.h"
#include "ITBDSVBlackBox.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUIDialogs.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBDSVBlackBox.h"
#include "TBError.h"
#include "TBFieldContentContext.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"
#include "TBStoryFrameMap.h"
#include "TBTextUtils.h"
#include "TBUpdateListFromDocumentTagProcessor.h"
#include "StoryIterator.h"
#include "XMLItemCollectorCallback.h"

#include "base/WideString.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "text/IItemStrand.h"
#include "text/IIDXMLElement.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/IXMLReferenceData.h"
#include "text/IXMLUtils.h"
#include "text/TextChar.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

#include <memory>
#include <string>

namespace {

// The key without control characters other than the host's own and without zero-width
// spaces, which pasted or imported keys pick up.
PMString CleanedKey(const PMString& key)
{
    // A key of A, U+200B, 1, 2 comes out as A12. Codes below 0x20 that the host gives a meaning of
    // its own are kept, and everything else passes unchanged, ordinary spaces included.
    std::u16string units;
    for (const char16_t c : key.Units()) {
        if (c == 0x200B) continue;
        if (c < 0x20 && !TextChar::IsK2SpecificChar(c)) continue;
        units.push_back(c);
    }
    PMString cleaned{std::u16string_view(units)};
    cleaned.SetTranslatable(kFalse);
    return cleaned;
}

// Takes the command from the field content at `start`, seen through the names already resolved.
// Callers hand an empty answer on as a null pointer, so "no command" has one form in the counting
// calls.
PMString CommandOf(ITextModel* story, int32 start, const TBProjectRecordHelper& names)
{
    const TBFieldContentContext context(story, start, names.GetProject(), names.GetRecord(), names.GetField());
    return context.GetCommand();
}

// Only all three parts together count as resolved. A partial result still matters to the callers:
// a record without a field means that the key is known, so no record is made for it.
bool Resolves(const TBProjectRecordHelper& names)
{
    return names.GetProject() && names.GetRecord() && names.GetField();
}

}  // namespace

TBAdoptFieldsTagProcessor::TBAdoptFieldsTagProcessor(ITBProject* target, int16 skipUnmatchedFields, int16 allLayers)
{
    Initialise(target, skipUnmatchedFields, allLayers);
}

TBAdoptFieldsTagProcessor::TBAdoptFieldsTagProcessor(ITBProject* target, int16 skipUnmatchedFields, int16 allLayers,
                                                     ITBProductGroupWrapper* wrapper)
    : TBFilteredUpdateTagProcessor(wrapper)
{
    Initialise(target, skipUnmatchedFields, allLayers);
}

void TBAdoptFieldsTagProcessor::Initialise(ITBProject* target, int16 skipUnmatchedFields, int16 allLayers)
{
    fTargetProject = target;
    fSkipUnmatchedFields = skipUnmatchedFields;
    fAllLayers = allLayers;
    fCreateRecordsAsked = 0;
    // The layer active when the run starts holds for the whole run.
    fActiveLayer = GetCurrentLayer().GetUID();
    // Balanced by the Release in the destructor, so the target stays alive for the whole run even
    // if the caller lets go of it. A null target is accepted; both AdoptField overloads then
    // return 1 without changing anything.
    if (fTargetProject) fTargetProject->AddRef();
    InterfacePtr<ITBPreferenceManager> preferences(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 ignore = kFalse;
    // The stored value counts only when the lookup answers 1. With any other answer, or without a
    // preference manager, the setting is off.
    fIgnoreUnknownFields =
        preferences && preferences->GetKeyValueAsBool(PMString("IgnoreUnknownFields"), ignore, PMString("Tabrova")) == 1
            ? ignore
            : 0;
}

TBAdoptFieldsTagProcessor::~TBAdoptFieldsTagProcessor()
{
    // Done once for the whole run, however many records were made, and skipped when there were
    // none. Saving comes after the formatted content and the index are rebuilt. A destructor
    // cannot return an error, so a failed save is shown to the user.
    if (fTargetProject && !fCreatedRecords.empty()) {
        fTargetProject->RecreateFormattedContent(kFalse);
        fTargetProject->BuildIndex();
        InterfacePtr<ITBProjectUtils> utilities(fTargetProject, IID_ITBPROJECTUTILS);
        if (utilities) utilities->RedrawDSVs(56);
        PMString errorText;
        if (fTargetProject->Save(0x101, errorText, kFalse) != 0) CAlert::ErrorAlert(errorText);
    }
    // Must stay last: the work above uses the target, and the record pointers in fCreatedRecords
    // are borrowed from it.
    if (fTargetProject) fTargetProject->Release();
}

void TBAdoptFieldsTagProcessor::AdoptVZK(const UIDRef& document, const IDFile& script)
{
    const auto callback = std::make_shared<XMLItemCollectorCallback>(script);
    callback->LoadLUA();
    callback->SetContext(fTargetProject, document);
    const ErrorCode hostError =
        VisitStoryElements(document, callback.get(), [&callback] { return callback->GetStop() != 0; });
    PMString text(std::to_string(callback->GetLinksAdopted()).c_str(), PMString::kDontTranslateDuringCall);
    text.Append(PMString(" Link(s) Adopted", PMString::kDontTranslateDuringCall));
    text.SetTranslatable(kFalse);
    CAlert::InformationAlert(text);
    if (hostError != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// With `ask` 0 the answer given here is final. Otherwise it is only provisional:
// WantToCreateMissingRecords overwrites it at the first need, and with alerts switched off that
// gives 2 even if `create` was set.
void TBAdoptFieldsTagProcessor::SetCreateMissingRecords(int16 ask, int16 create)
{
    fCreateRecordsAnswer = create ? 3 : 2;
    if (ask == 0) {
        fCreateRecordsAsked = 1;
        // Overrides the choice made in the constructor, because AdoptField tests this flag before
        // it thinks of making a record. With `create` 0 as well, unmatched markers are still
        // re-pointed, only without a record.
        fSkipUnmatchedFields = 0;
    } else {
        fCreateRecordsAsked = 0;
    }
}

// Answers kTrue whatever becomes of the pair, so a pair that was skipped or could not be adopted
// is not reported to the walk. The layer is examined only when the run is limited to one.
bool16 TBAdoptFieldsTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                             ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (startMarker && ShouldUpdateTextModel(story) && startMarker->IsFieldOrLockedFieldMarker() &&
        (fAllLayers == 1 || IsOnCurrentLayer(story, start, length, startMarker)))
        AdoptField(story, start, length, startMarker);
    return kTrue;
}

bool16 TBAdoptFieldsTagProcessor::ProcessAdornedFrame(const UIDRef& item, ITBPageItemData* tag)
{
    if (tag &&
        (tag->GetType() == ITBPageItemData::kFieldFrame || tag->GetType() == ITBPageItemData::kLockedFieldFrame) &&
        (fAllLayers == 1 || IsOnCurrentLayer(item)))
        AdoptField(item, tag);
    return kTrue;
}

bool16 TBAdoptFieldsTagProcessor::ProcessTable(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITBTablePopulationData> population(attributes ? attributes->QueryTablePopulationData(table)
                                                               : nullptr);
    // Of the population types only 2 is re-pointed here, and neither the layer limit nor the
    // update filter is consulted. The settings are a reference into the population data, so the
    // new name is set there first and Assign then applies the data to the table.
    if (population && population->GetType() == 2 && fTargetProject) {
        ITBTablePopulationData::TabularFieldSettings& settings = population->GetTabularFieldSettings();
        settings.fDataSource = GetAdoptToProjectName(settings.fDataSource, fTargetProject->GetProjectName());
        population->Assign(table);
    }
    return kTrue;
}

// A locked story is left as it is: it is not adopted, so it is not cleaned either.
void TBAdoptFieldsTagProcessor::PreProcessStory(const UIDRef& storyRef)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story || !ShouldUpdateTextModel(story)) return;
    // The cleaning runs before the owned items are gathered, so that the story length and the
    // items found below are those of the cleaned text.
    TBTextUtils::CleanUpTags(storyRef);
    Utils<ITBRecordMarkerFacade> recordMarkers;
    if (recordMarkers) recordMarkers->RemoveInvalidAttributes(story);
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<IItemStrand> strand(static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!attributes || !strand) return;
    OwnedItemDataList items;
    strand->CollectOwnedItems(0, story->TotalLength(), &items);
    for (const OwnedItemData& owned : items) {
        // An anchored table stands in the text as its table frame.
        InterfacePtr<ITableModel> table(storyRef.GetDataBase(), owned.fUID, IID_ITABLEMODEL);
        if (InterfacePtr<ITableFrame> frame(storyRef.GetDataBase(), owned.fUID, IID_ITABLEFRAME); !table && frame)
            table = InterfacePtr<ITableModel>(frame->QueryModel());
        // Owned items that are neither a table nor a table frame leave `table` null and are passed
        // over.
        if (table) attributes->RemoveInvalidTableAttributes(table);
    }
}

bool16 TBAdoptFieldsTagProcessor::ProcessRuleSetStory(ITextModel* story, RangeData*)
{
    if (!story || !fTargetProject) return kFalse;
    WideString name;
    const UIDRef ref = story->GetUIDRef();
    if (TBDSVBlackBox::GetDataSourceName(ref, name) != kSuccess) return kFalse;
    const WideString target(fTargetProject->GetProjectName());
    // A story that already names the target counts as done and is not written again. A story whose
    // data source name cannot be read answers kFalse and is left alone.
    if (name == target) return kTrue;
    return TBDSVBlackBox::SetDataSourceName(ref, target) == kSuccess ? kTrue : kFalse;
}

// Re-points the box before the base class handles it, so that the base works on a box that already
// names the target. If the name cannot be read or set, the method returns 1 and the base is not
// called. Without a target there is nothing to re-point and the base handles the box directly.
int32 TBAdoptFieldsTagProcessor::ProcessRuleBox(const UIDRef& frame, ITBRulePersistData* ruleData)
{
    if (!fTargetProject) return TBFilteredUpdateTagProcessor::ProcessRuleBox(frame, ruleData);
    WideString name;
    if (TBDSVBlackBox::GetDataSourceName(frame, name) != kSuccess) return 1;
    const WideString target(fTargetProject->GetProjectName());
    if (name != target && TBDSVBlackBox::SetDataSourceName(frame, target) != kSuccess) return 1;
    return TBFilteredUpdateTagProcessor::ProcessRuleBox(frame, ruleData);
}

bool16 TBAdoptFieldsTagProcessor::IsOnCurrentLayer(ITextModel* story, int32 start, int32 length,
                                                   ITBTagBoundsAttrData*) const
{
    return IsShownOnlyOnLayer(story, start, length, fActiveLayer);
}

bool16 TBAdoptFieldsTagProcessor::IsOnCurrentLayer(const UIDRef& item) const
{
    return IsItemOnLayer(item, fActiveLayer);
}

// The target has no sub-projects: everything goes to the target itself.
PMString TBAdoptFieldsTagProcessor::GetAdoptToProjectName(const PMString&, const PMString& targetName) const
{
    return targetName;
}

// Asks only whether the target defines the field, not whether a record has it. The exact name is
// tried first, then the name without outer white space, so " Price " is accepted when the target
// defines "Price".
bool16 TBAdoptFieldsTagProcessor::ItIsPossibleToCreateANewRecordWithThisField(ITBProject* project,
                                                                               const PMString& fieldName) const
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return kFalse;
    if (definitions->GetIndexByName(fieldName) >= 0) return kTrue;
    PMString stripped(fieldName);
    stripped.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return definitions->GetIndexByName(stripped) >= 0 ? kTrue : kFalse;
}

// The first call settles the answer for the run and later calls return it without a dialog. Any
// dialog answer but 1 or 3 becomes 2, and 2 is also taken when alerts are off, so an unattended
// run makes no records unless SetCreateMissingRecords settled it beforehand.
int32 TBAdoptFieldsTagProcessor::WantToCreateMissingRecords()
{
    if (fCreateRecordsAsked == 1) return fCreateRecordsAnswer;
    Utils<ITBUIDialogs> dialogs;
    const int32 answer = dialogs && CAlert::GetShowAlerts() ? dialogs->AskCreateMissingRecords() : 2;
    fCreateRecordsAnswer = answer == 1 || answer == 3 ? answer : 2;
    fCreateRecordsAsked = 1;
    return fCreateRecordsAnswer;
}

ITBRecord* TBAdoptFieldsTagProcessor::MissingRecord(ITBProject* project, const PMString& key)
{
    const int32 answer = WantToCreateMissingRecords();
    if (answer != 1 && answer != 3) return nullptr;
    // Several markers and frames can share one missing key. The second one gets the record made
    // for the first, so that the target does not receive two records for the same key.
    if (const auto found = fCreatedRecords.find(key.Units()); found != fCreatedRecords.end()) return found->second;
    ITBRecord* record = project ? project->AddNewEmptyRecord(key) : nullptr;
    if (!record) return nullptr;
    record->SetSynchroniseStatus(answer == 1 ? ITBRecord::kDeleted : ITBRecord::kInserted);
    fCreatedRecords.emplace(key.Units(), record);
    return record;
}

// Works in a fixed order: resolve the names, make a record if allowed, raise the new count, lower
// the old one, then rewrite both markers. The sequence starts out as successful, so the early
// returns need no extra step, but every failure after a change has begun must set the state to
// kFailure before returning 0, or the half-finished changes would stay.
int16 TBAdoptFieldsTagProcessor::AdoptField(ITextModel* story, int32 start, int32 length,
                                            ITBTagBoundsAttrData* startMarker)
{
    if (!fTargetProject) return 1;
    TBAbortableCmdSequenceContext sequence(kSuccess);
    const PMString currentName = startMarker->GetProjectName();
    const PMString targetName = fTargetProject->GetProjectName();
    const PMString adoptTo = GetAdoptToProjectName(currentName, targetName);
    const PMString markerKey = startMarker->GetUniqueIdentifier();
    const PMString markerField = startMarker->GetFieldName();
    // The filter is asked with the target's name and the marker's key as it stands, before any
    // cleaning of the key.
    if (IsFilteredUpdate() && !IsUpdateField(adoptTo, markerKey, markerField)) return 1;

    TBProjectRecordHelper resolved;
    resolved.Initialise(adoptTo, markerKey, markerField, 1);
    // The marker's own key has the first say, so a record whose key really contains such
    // characters is still found. From here on `resolved` holds the second lookup even if that
    // failed too, and the tests below read its project and record.
    if (!Resolves(resolved)) {
        TBProjectRecordHelper cleaned;
        cleaned.Initialise(adoptTo, CleanedKey(markerKey), markerField, 1);
        resolved = cleaned;
    }
    ITBField* field = Resolves(resolved) ? resolved.GetField() : nullptr;
    // Takes the record's own spelling of the key. If the marker says A, U+200B, 1, 2 and the
    // cleaned lookup finds a record identified as A12, the markers are rewritten with A12 even
    // when they already named the target.
    PMString newKey = resolved.GetRecord() ? resolved.GetRecord()->GetUniqueIdentifier() : markerKey;
    // A last attempt, made only while the command key is held down: match the old record by the
    // contents of its key fields. The result replaces `resolved` only when the marker's field is
    // found there as well.
    if (!field && IsCommandKeyPressed()) {
        PMString resolvedKey;
        TBProjectRecordHelper byKeyFields;
        if (ResolveNewKeyValue(currentName, markerKey, resolvedKey) == 1 &&
            byKeyFields.Initialise(adoptTo, resolvedKey, markerField, 1) && Resolves(byKeyFields)) {
            resolved = byKeyFields;
            field = resolved.GetField();
            newKey = resolvedKey;
        }
    }
    // Applies only when the record is known but lacks the field. A missing record goes on to the
    // code below.
    if (fIgnoreUnknownFields && resolved.GetRecord() && !field) return 1;
    // A record made for the marker is named by it from now on and counts it like any other.
    ITBRecord* made = nullptr;
    if (!field) {
        if (fSkipUnmatchedFields == 1) return 1;
        if (!resolved.GetRecord() && ItIsPossibleToCreateANewRecordWithThisField(resolved.GetProject(), markerField)) {
            newKey = markerKey;
            if (ITBRecord* record = MissingRecord(resolved.GetProject(), newKey)) {
                // The record may turn out not to have the field under the marker's exact name.
                // Then `made` stays null, no count is raised for it, and the marker is still
                // re-pointed under its own key.
                ITBField* madeField = record->GetFieldByName(markerField);
                ITBFieldDefinition* definition = madeField ? madeField->GetFieldDefinition() : nullptr;
                // The key field is not filled from the text, since the record was created with its
                // key.
                if (definition && !definition->IsKeyField()) {
                    TBUpdateListFromDocumentTagProcessor writer;
                    // Each marker takes one character. For a pair at start 100 with length 12 the
                    // content is the 10 characters from 101 to 110, and the end marker stands at
                    // 111.
                    writer.UpdateFieldFromTextContent(resolved.GetProject(), record, madeField, story, start + 1,
                                                      length - 2);
                }
                if (madeField) {
                    made = record;
                    field = madeField;
                }
            }
        }
    }
    // With no field found and skipping off, the marker keeps its own field name and is re-pointed
    // all the same, without raising a count.
    const PMString fieldName = field ? field->GetName() : markerField;
    // Nothing would change, so nothing is counted or rewritten. A record made just now is the
    // exception: its names may equal the marker's, yet its count still has to be raised.
    if (!made && newKey == markerKey && targetName == currentName && fieldName == markerField) return 1;

    IDataBase* db = story->GetUIDRef().GetDataBase();
    if (field) {
        ITBRecord* record = made ? made : resolved.GetRecord();
        const TBFieldContentContext context(story, start, resolved.GetProject(), record, field);
        const PMString command = context.GetCommand();
        if (!IncrementPlacedCountViaCommand(db, resolved.GetProject(), record, field,
                                            command.IsEmpty() ? nullptr : &command)) {
            sequence.SetState(kFailure);
            return 0;
        }
    }
    // The marker named no record before the one made for it: nothing to count out.
    TBProjectRecordHelper old;
    // If the marker already named the target, this lookup can find the very record made above.
    // Lowering its count would cancel the increment, which is why it is compared with `made`. An
    // old name that no longer resolves is passed over without an error.
    if (old.Initialise(currentName, markerKey, markerField, 0) && Resolves(old) && old.GetRecord() != made) {
        const PMString command = CommandOf(story, start, old);
        if (!DecrementPlacedCountViaCommand(db, old.GetProject(), old.GetRecord(), old.GetField(),
                                            command.IsEmpty() ? nullptr : &command)) {
            sequence.SetState(kFailure);
            return 0;
        }
    }
    Utils<ITBTextMarkers> markers;
    // A locked field's markers become an ordinary field's.
    if (!markers ||
        !markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, adoptTo, newKey, fieldName, 0,
                                     1) ||
        !markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eFieldEnd, adoptTo, newKey,
                                     fieldName, 0, 1)) {
        sequence.SetState(kFailure);
        return 0;
    }
    return 1;
}

// The frame counterpart is simpler: it tries the tag's key only as it stands, without the cleaned
// key or the command-key search, and opens no sequence of its own because a single command makes
// the change.
int16 TBAdoptFieldsTagProcessor::AdoptField(const UIDRef& item, ITBPageItemData* tag)
{
    if (!fTargetProject) return 1;
    const PMString currentName = tag->GetProjectName();
    const PMString targetName = fTargetProject->GetProjectName();
    const PMString adoptTo = GetAdoptToProjectName(currentName, targetName);
    const PMString tagKey = tag->GetUniqueIdentifier();
    const PMString tagField = tag->GetFieldName();
    if (IsFilteredUpdate() && !IsUpdateField(adoptTo, tagKey, tagField)) return 1;
    TBProjectRecordHelper resolved;
    resolved.Initialise(adoptTo, tagKey, tagField, 1);
    ITBField* field = Resolves(resolved) ? resolved.GetField() : nullptr;
    PMString newKey = resolved.GetRecord() ? resolved.GetRecord()->GetUniqueIdentifier() : tagKey;
    if (fIgnoreUnknownFields && resolved.GetRecord() && !field) return 1;
    ITBRecord* madeRecord = nullptr;
    ITBField* madeField = nullptr;
    if (!field) {
        if (fSkipUnmatchedFields == 1) return 1;
        // Without a field the frame keeps its own key, even if a record was found under another
        // spelling of it. The text overload keeps the record's identifier in that case.
        newKey = tagKey;
        if (!resolved.GetRecord() && ItIsPossibleToCreateANewRecordWithThisField(resolved.GetProject(), tagField)) {
            if (ITBRecord* record = MissingRecord(resolved.GetProject(), newKey)) {
                ITBField* made = record->GetFieldByNameIgnoringWhiteSpace(tagField);
                ITBFieldDefinition* definition = made ? made->GetFieldDefinition() : nullptr;
                // A field without a definition is filled here too; only a known key field is left
                // out. The text overload needs a definition before it writes.
                if (made && !(definition && definition->IsKeyField())) {
                    TBUpdateListFromDocumentTagProcessor writer;
                    writer.UpdateFieldFromPictureContent(resolved.GetProject(), record, made, item);
                }
                if (made) {
                    madeRecord = record;
                    madeField = made;
                }
            }
        }
    }
    // `field` stays null for a record made above, so the frame keeps the tag's own spelling of the
    // field name, although the lookup ignored white space.
    const PMString fieldName = field ? field->GetName() : tagField;
    PMString command;
    Utils<ITBUtils> utilities;
    // No retagging command runs on this path, so the count has to be raised directly.
    if (newKey == tagKey && targetName == currentName && fieldName == tagField) {
        // The frame keeps its names: only a record made for it has a count to take it in.
        if (!madeRecord || tag->GetType() != ITBPageItemData::kFieldFrame) return 1;
        if (utilities) utilities->GetComputedFieldCommand(item, command);
        return IncrementPlacedCountViaCommand(item.GetDataBase(), resolved.GetProject(), madeRecord, madeField,
                                              command.IsEmpty() ? nullptr : &command)
                   ? 1
                   : 0;
    }
    if (utilities) utilities->GetComputedFieldCommand(item, command);
    // The command moves the frame's placed count itself.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(item, adoptTo, newKey, fieldName,
                                                                                command, tag->GetSpiderImport())
                                          : nullptr);
    if (!retag || commands->ProcessCommand(retag) != kSuccess) {
        // The failure is answered with 0 only. Clearing the global error code keeps one frame that
        // could not be retagged from failing the work that follows.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 0;
    }
    return 1;
}

// Compares contents, not identifiers. Say the old source is keyed by SKU and the target by EAN,
// and the old record has SKU 77 and EAN 4000. First a target record whose SKU is 77 is sought; if
// there is none, the old record's EAN 4000 is looked up as a key of the target. `newKey` is
// written only when 1 is returned.
int16 TBAdoptFieldsTagProcessor::ResolveNewKeyValue(const PMString& oldProjectName, const PMString& oldKey,
                                                    PMString& newKey)
{
    TBProjectRecordHelper old;
    old.Initialise(oldProjectName, oldKey, 1);
    if (!old.GetProject() || !old.GetRecord() || !fTargetProject) return 0;
    InterfacePtr<ITBFieldDefinitionList> oldDefinitions(old.GetProject(), IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBFieldDefinitionList> targetDefinitions(fTargetProject, IID_ITBFIELDDEFINITIONLIST);
    if (!oldDefinitions || !targetDefinitions) return 0;
    K2Vector<PMString> oldKeyNames, oldKeyValues, allNames, targetKeyNames;
    for (int32 i = 0; i < oldDefinitions->Length(); ++i) {
        ITBFieldDefinition* definition = oldDefinitions->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsKeyField()) continue;
        oldKeyNames.push_back(definition->GetName());
        ITBField* value = old.GetRecord()->GetFieldByName(definition->GetName());
        // A key field the record lacks adds an empty value, so that names and values keep the same
        // index for the comparison below.
        oldKeyValues.push_back(value ? value->GetContent() : PMString());
    }
    for (int32 i = 0; i < targetDefinitions->Length(); ++i) {
        ITBFieldDefinition* definition = targetDefinitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) continue;
        allNames.push_back(definition->GetName());
        if (definition->IsKeyField()) targetKeyNames.push_back(definition->GetName());
    }
    // Both sources must have equally many key fields, and each old key name must exist in the
    // target, though not necessarily as a key there. Otherwise the contents cannot be compared
    // field by field.
    if (targetKeyNames.Length() != oldKeyNames.Length()) return 0;
    for (const PMString& name : oldKeyNames)
        if (allNames.Location(name) < 0) return 0;
    InterfacePtr<ITBRecordList> records(fTargetProject, IID_ITBRECORDLIST);
    for (int32 r = 0; records && r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        bool matches = record != nullptr;
        // All key values must agree, and the first record in list order that fits is taken.
        for (int32 k = 0; matches && k < oldKeyNames.Length(); ++k) {
            ITBField* value = record->GetFieldByNameIgnoringWhiteSpace(oldKeyNames[k]);
            matches = value && value->GetContent() == oldKeyValues[k];
        }
        if (matches) {
            newKey = record->GetUniqueIdentifier();
            return 1;
        }
    }
    // The other direction works only with a single target key, because FindRecord is given one
    // value.
    if (targetKeyNames.Length() != 1) return 0;
    ITBField* value = old.GetRecord()->GetFieldByNameIgnoringWhiteSpace(targetKeyNames[0]);
    ITBRecord* found = value ? fTargetProject->FindRecord(value->GetContent()) : nullptr;
    if (!found) return 0;
    newKey = found->GetUniqueIdentifier();
    return 1;
}
