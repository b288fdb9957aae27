/*
 * Points the tagged fields and frames of a document at other records. There are three ways: a
 * version's relink table, a custom script, or handing the new records out in the order in which
 * old keys are first met. The Setup and Set methods choose the way and must run before the walk; a
 * version relink wins over a script. Text goes through Repoint inside an abortable sequence,
 * because markers and placed counts change in several steps, while a frame needs one command. Text
 * and frames share fOldKeys, so an old key gets the same new record in both.
 */
#include "TBRelinkRecordsTagProcessor.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "ITBVersionData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBFieldContentContext.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"

#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <fstream>
#include <iterator>

namespace {

// The command the marker at `start` keeps for the field, when it has one.
PMString RelinkCommandAt(ITextModel* story, int32 start, const TBProjectRecordHelper& names)
{
    const TBFieldContentContext context(story, start, names.GetProject(), names.GetRecord(), names.GetField());
    return context.GetCommand();
}

TBLUARunValues::Variable TextVariable(const char* name, const PMString& value)
{
    TBLUARunValues::Variable variable;
    variable.fName = PMString(name);
    variable.fType = TBLUARunValues::kVariableText;
    variable.fText = value;
    return variable;
}

// Takes the first variable of that name, and falls back to the old value when none is left.
PMString ReadBack(const K2Vector<TBLUARunValues::Variable>& variables, const char* name, const PMString& was)
{
    for (const TBLUARunValues::Variable& variable : variables)
        if (variable.fName == PMString(name)) return variable.fText;
    return was;
}

}  // namespace

TBRelinkRecordsTagProcessor::TBRelinkRecordsTagProcessor(const PMString& dataSourceName,
                                                         const TBRefCountedList<ITBRecord>& records)
    : fRecords(records), fDataSourceName(dataSourceName)
{
}

// An unreadable file switches the script way off, so the walk relinks by key order unless a
// version relink is set. An empty file does open, and leaves the script way on with an empty
// script.
void TBRelinkRecordsTagProcessor::SetupCustomRelink(const IDFile& file)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        fCustomRelink = 0;
        return;
    }
    fCustomRelinkScript.SetUTF8String(bytes);
    fCustomRelinkScript.SetTranslatable(kFalse);
    fCustomRelink = 1;
}

void TBRelinkRecordsTagProcessor::SetupCustomRelink(const PMString& script, const PMString& versionName)
{
    fCustomRelinkScript = script;
    // In this way the version name picks no relink table; the script gets it as a variable, and it
    // selects the key the script sees.
    fVersionName = versionName;
    fCustomRelink = 1;
}

void TBRelinkRecordsTagProcessor::SetVersionRelink(const PMString& versionName)
{
    fVersionName = versionName;
    fVersionRelink = 1;
}

// Each data source's keys are numbered apart: the first key of every data source goes to
// the first record.
ITBRecord* TBRelinkRecordsTagProcessor::FindNewRecord(const PMString& dataSource, const PMString& oldKey)
{
    // Data source names that differ only in case share one numbering; the keys themselves are
    // compared exactly.
    PMString folded(dataSource);
    folded.ToLower();
    std::unordered_map<std::u16string, int32>& keys = fOldKeys[folded.Units()];
    // The map's size before the insertion becomes a new key's number, and a known key keeps its
    // own. With two records, the keys A, B, A, C get the numbers 0, 1, 0, 2: A goes to the first
    // record, B to the second, and C finds none. A number stays taken even if the relink fails
    // afterwards.
    const int32 at = keys.try_emplace(oldKey.Units(), static_cast<int32>(keys.size())).first->second;
    return at < fRecords.Length() ? fRecords.GetAt(static_cast<uint32>(at)) : nullptr;
}

bool16 TBRelinkRecordsTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                               ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    // Locked fields are relinked as well; a locked layer, by contrast, keeps its fields as they
    // are.
    if (!startMarker || !startMarker->IsFieldOrLockedFieldMarker() || !ShouldUpdateTextModel(story) ||
        IsOnLockedLayer(story, start, length))
        return kTrue;
    if (fVersionRelink) return AdoptVersion(story, start, length, startMarker);
    if (fCustomRelink) return AdoptCustom(story, start, length, startMarker);
    // The result is dropped, so a field without a new record keeps its old link and the walk goes
    // on. Only the script way can return kFalse from here.
    AdoptField(story, start, length, startMarker);
    return kTrue;
}

bool16 TBRelinkRecordsTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag ||
        (tag->GetType() != ITBPageItemData::kFieldFrame && tag->GetType() != ITBPageItemData::kLockedFieldFrame) ||
        IsOnLockedLayer(frame))
        return kTrue;
    if (fVersionRelink) return AdoptVersion(frame, tag);
    if (fCustomRelink) return AdoptCustom(frame, tag);
    AdoptField(frame, tag);
    return kTrue;
}

// Moves one marker pair from its old names to the new ones. It can return kFalse with some steps
// done, so the caller must hold an open sequence that takes them back.
bool16 TBRelinkRecordsTagProcessor::Repoint(ITextModel* story, int32 start, int32 length, const PMString& oldSource,
                                            const PMString& oldKey, const PMString& oldField,
                                            const PMString& newSource, const PMString& newKey,
                                            const PMString& newField, const std::pair<PMString, PMString>* newCell)
{
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // The count the placement holds is its own data source's, whichever source it goes to.
    TBProjectRecordHelper old;
    if (old.Initialise(oldSource, oldKey, oldField, 0)) {
        // Read before the markers are rewritten, since the command is kept at the marker and is
        // looked up with the old names.
        const PMString command = RelinkCommandAt(story, start, old);
        if (!DecrementPlacedCountViaCommand(db, old.GetProject(), old.GetRecord(), old.GetField(),
                                            command.IsEmpty() ? nullptr : &command))
            return kFalse;
    }
    Utils<ITBTextMarkers> markers;
    // A locked field's markers become an ordinary field's.
    if (!markers ||
        !markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, newSource, newKey, newField, 0,
                                     1) ||
        !markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eFieldEnd, newSource, newKey,
                                     newField, 0, 1))
        return kFalse;
    PMString cellCommand;
    // Comes before the increment, so that the command read back below already reflects the new
    // cell. A null newCell leaves the tabular IDs alone.
    if (newCell && !markers->SetTabularFieldIDs(story, start, newCell->first, newCell->second, cellCommand))
        return kFalse;
    TBProjectRecordHelper target;
    // New names that don't resolve still go into the markers; there is then no count to take.
    if (target.Initialise(newSource, newKey, newField, 0)) {
        const PMString command = RelinkCommandAt(story, start, target);
        if (!IncrementPlacedCountViaCommand(db, target.GetProject(), target.GetRecord(), target.GetField(),
                                            command.IsEmpty() ? nullptr : &command))
            return kFalse;
    }
    return kTrue;
}

// Keeps the frame's computed field command by reading it and handing it to the new tag. A failure
// is cleared from the global error code, leaving the returned kFalse as its only trace.
bool16 TBRelinkRecordsTagProcessor::Retag(const UIDRef& frame, ITBPageItemData* tag, const PMString& newSource,
                                          const PMString& newKey, const PMString& newField)
{
    PMString command;
    Utils<ITBUtils> utilities;
    if (utilities) utilities->GetComputedFieldCommand(frame, command);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(frame, newSource, newKey, newField,
                                                                                command, tag->GetSpiderImport())
                                          : nullptr);
    // Also covers missing command utilities: retag is null then, so commands isn't used below.
    if (!retag) return kFalse;
    if (commands->ProcessCommand(retag) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}

bool16 TBRelinkRecordsTagProcessor::AdoptField(ITextModel* story, int32 start, int32 length,
                                               ITBTagBoundsAttrData* startMarker)
{
    // Starts as failed, so both early returns undo whatever Repoint had changed.
    TBAbortableCmdSequenceContext sequence(kFailure);
    ITBRecord* record = FindNewRecord(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier());
    if (!record) return kFalse;
    if (!Repoint(story, start, length, startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                 startMarker->GetFieldName(), fDataSourceName, record->GetUniqueIdentifier(),
                 startMarker->GetFieldName()))
        return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

// A single command does the work, so there is no sequence to open here.
bool16 TBRelinkRecordsTagProcessor::AdoptField(const UIDRef& frame, ITBPageItemData* tag)
{
    ITBRecord* record = FindNewRecord(tag->GetProjectName(), tag->GetUniqueIdentifier());
    if (!record) return kFalse;
    // The set-page-item-data command moves the placed count from the old record to the new.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(
                                                frame, fDataSourceName, record->GetUniqueIdentifier(),
                                                tag->GetFieldName(), tag->GetSpiderImport())
                                          : nullptr);
    if (!retag) return kFalse;
    if (commands->ProcessCommand(retag) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}

bool16 TBRelinkRecordsTagProcessor::AdoptVersion(ITextModel* story, int32 start, int32 length,
                                                 ITBTagBoundsAttrData* startMarker)
{
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<ITBVersionData> versions(db, db->GetRootUID(), IID_ITBVERSIONDATA);
    const PMString project = startMarker->GetProjectName();
    const PMString oldKey = startMarker->GetUniqueIdentifier();
    const PMString field = startMarker->GetFieldName();
    // GetRelink writes the new key into this copy; oldKey stays intact because Repoint needs it to
    // find the old count.
    PMString key(oldKey);
    // Without an entry for this version the field is left untouched.
    if (!versions || !versions->GetRelink(fVersionName, project, key, field)) return kTrue;
    // One step for the pair, so that a failure part-way leaves it as it was.
    TBAbortableCmdSequenceContext sequence(kFailure);
    if (Repoint(story, start, length, project, oldKey, field, project, key, field)) sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBRelinkRecordsTagProcessor::AdoptVersion(const UIDRef& frame, ITBPageItemData* tag)
{
    InterfacePtr<ITBVersionData> versions(frame.GetDataBase(), frame.GetDataBase()->GetRootUID(), IID_ITBVERSIONDATA);
    if (!versions) return kTrue;
    PMString key = tag->GetUniqueIdentifier();
    // The result isn't checked: the frame is retagged with whatever key holds afterwards, and
    // project and field name don't change.
    versions->GetRelink(fVersionName, tag->GetProjectName(), key, tag->GetFieldName());
    Retag(frame, tag, tag->GetProjectName(), key, tag->GetFieldName());
    return kTrue;
}

// dataSource, key and fieldName go in as script variables and come back as the script left them.
// The caller compares or applies them; nothing is relinked here.
void TBRelinkRecordsTagProcessor::RunCustomScript(IDataBase* db, PMString& dataSource, PMString& key,
                                                  PMString& fieldName, const PMString& fieldContent,
                                                  ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<ITBRecordList> records(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    // The script gets a list of its own with the new records in their order; if the list can't be
    // made, the loop doesn't run.
    for (int32 i = 0; records && i < fRecords.Length(); ++i) records->Append(fRecords.GetAt(static_cast<uint32>(i)));
    K2Vector<TBLUARunValues::Variable> variables;
    variables.push_back(TBLUARunValues::Variable(PMString("records"), records.get(), nullptr));
    variables.push_back(TextVariable("datasource", dataSource));
    variables.push_back(TextVariable("key", key));
    variables.push_back(TextVariable("fieldname", fieldName));
    variables.push_back(TextVariable("version", fVersionName));
    InterfacePtr<ITBVersionData> versions(db, db->GetRootUID(), IID_ITBVERSIONDATA);
    TBProjectRecordHelper names;
    if (versions && names.Initialise(dataSource, key, fieldName, 0)) {
        PMString versionKey = key;
        versions->_GetKeyForVersionOfRecord(names.GetProject(), names.GetRecord(), fVersionName, versionKey);
        // Index 2 is "key" because of the push order above (records, datasource, key), so a
        // variable added before it would shift the index. The key read back is this version's key
        // even when the script doesn't touch it.
        variables[2].fText = versionKey;
    }
    variables.push_back(TextVariable("fieldcontent", fieldContent));
    // A missing script engine stops the run instead of leaving fields silently unchanged.
    if (!fLua) throw TBError(__FILE__, __LINE__);
    PMString error;
    // A failing script raises its error: the run stops there, for text and frames alike.
    fLua->ProcessLUA(nullptr, story, start, length, 0, fCustomRelinkScript, error, variables);
    dataSource = ReadBack(variables, "datasource", dataSource);
    key = ReadBack(variables, "key", key);
    fieldName = ReadBack(variables, "fieldname", fieldName);
}

// The script works on the text between the markers: with start 10 and length 7 it gets position 11
// and length 5.
bool16 TBRelinkRecordsTagProcessor::AdoptCustom(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker)
{
    const PMString oldSource = startMarker->GetProjectName();
    const PMString oldKey = startMarker->GetUniqueIdentifier();
    const PMString oldField = startMarker->GetFieldName();
    PMString source(oldSource), key(oldKey), field(oldField);
    PMString content;
    TBTextUtils::GetTextContent(story, start + 1, length - 2, 0, content);
    // Opened before the script runs, so that its changes to the document fall under the same undo
    // as the relink. An error raised by the script leaves the state at failure.
    TBAbortableCmdSequenceContext sequence(kFailure);
    RunCustomScript(story->GetUIDRef().GetDataBase(), source, key, field, content, story, start + 1, length - 2);
    // With equal names there is no count to move and the markers stay, but the state is still set
    // to success to keep what the script did to the text.
    if (source == oldSource && key == oldKey && field == oldField) {
        sequence.SetState(kSuccess);
        return kTrue;
    }
    if (!Repoint(story, start, length, oldSource, oldKey, oldField, source, key, field)) return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

// A frame has no text to offer, so the script gets empty content and no story. Unlike the text
// case, the tag is written even when the names come back unchanged.
bool16 TBRelinkRecordsTagProcessor::AdoptCustom(const UIDRef& frame, ITBPageItemData* tag)
{
    PMString source = tag->GetProjectName(), key = tag->GetUniqueIdentifier(), field = tag->GetFieldName();
    RunCustomScript(frame.GetDataBase(), source, key, field, PMString(), nullptr, 0, 0);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(
        commands ? commands->QueryTBSetPageItemDataCmd(frame, source, key, field, tag->GetSpiderImport()) : nullptr);
    if (!retag) return kFalse;
    if (commands->ProcessCommand(retag) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}
