/*
 * Implements a data source: its cached tables, the placed state of table cells, counts over its
 * records, its event scripts, and the name and synchronisation figures stored with it. Tables live
 * in two caches, a persisted one that goes through the stream and a transient one that can be
 * flushed at any time. The project name leads to the scripts folder and is handed to host scripts
 * as an argument. Setters of stored values call PreDirty before they change a member, and
 * ReadWrite carries those values in a fixed order.
 */
#include "TBProject.h"

#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFileUtils.h"
#include "ITBLUARuns.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBPackagedScripts.h"
#include "TBScriptArg.h"
#include "TBScriptEventResult.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBProject, kTBProjectImpl)

namespace {

using ScriptArgs = K2Vector<TBScriptArg, K2Allocator<TBScriptArg>>;

// `folder` joined with "<event><extension>", when that file exists.
bool16 FindScript(PMString folder, const PMString& eventName, const char* extension, IDFile& file)
{
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils || folder.IsEmpty()) return kFalse;
    // The folder came in by value, so the caller's string stays unchanged. An event named Saved
    // with ".lua" is looked for as Saved.lua in that folder.
    fileUtils->BuildPath(eventName, folder);
    folder.Append(extension);
    return fileUtils->DoesFileExist(folder, &file);
}

ScriptArgs MakeArguments(const PMString& projectName, ITBRecord* record, ITBField* field, UIDRef* item,
                         IDocument* document, PMString* path)
{
    ScriptArgs arguments;
    // Only the data source name is passed every time. The other arguments are left out when their
    // object is null, so a script has to cope with their absence.
    arguments.push_back(TBScriptArg(Untranslatable("datasource"), Untranslatable(projectName)));
    if (record) arguments.push_back(TBScriptArg(Untranslatable("key"), Untranslatable(record->GetUniqueIdentifier())));
    if (field) {
        arguments.push_back(TBScriptArg(Untranslatable("field"), Untranslatable(field->GetName())));
        arguments.push_back(TBScriptArg(Untranslatable("fieldContent"), Untranslatable(field->GetFormattedContent())));
    }
    if (item) {
        PMString id;
        // The UID is passed as decimal text: 0x1F arrives as 31.
        id.AppendNumber(static_cast<int32>(item->GetUID().Get()));
        arguments.push_back(TBScriptArg(Untranslatable("id"), Untranslatable(id)));
    }
    if (path) arguments.push_back(TBScriptArg(Untranslatable("path"), Untranslatable(*path)));
    if (document)
        arguments.push_back(TBScriptArg(Untranslatable("documentTitle"), Untranslatable(document->GetName())));
    return arguments;
}

}  // namespace

TBProject::TBProject(IPMUnknown* boss) : CPMUnknown<ITBProject>(boss) {}

// Flushing frees only the transient tables, so the persisted ones need their own call. The viewer
// list is a counted reference that has to be given back here.
TBProject::~TBProject()
{
    FlushTabularDataCache();
    FreePersistedTabularDataCache();
    ClearRelatedRecordsCache();
    ReleaseExternalDataIndex();
    if (fRecordViewerList) fRecordViewerList->Release();
    ViewCache_Flush();
    ReleaseIndex();
    FlushProductCache();
}

// A persisted table hides a transient one stored under the same key and field.
ITBTabularData* TBProject::QueryCachedTabularData(const PMString& key, const PMString& fieldName) const
{
    if (ITBTabularData* persisted = fPersistedTabularData.Query(key, fieldName)) return persisted;
    return QueryTransientTabularData(key, fieldName);
}

ITBTabularData* TBProject::QueryTransientTabularData(const PMString& key, const PMString& fieldName) const
{
    return fTransientTabularData.Query(key, fieldName);
}

// Asks the persisted tables alone, so a null answer does not mean that no transient table exists.
ITBTabularData* TBProject::QueryPersistentTabularData(ITBRecord* record, const PMString& fieldName) const
{
    return record ? fPersistedTabularData.Query(record->GetUniqueIdentifier(), fieldName) : nullptr;
}

void TBProject::CacheTabularData(const PMString& key, const PMString& fieldName, ITBTabularData* data)
{
    // Null is dropped, so storing a failed result leaves the cache as it was.
    if (data) fTransientTabularData.Add(key, fieldName, data);
}

void TBProject::CachePersistedTabularData(const PMString& key, const PMString& fieldName, ITBTabularData* data)
{
    if (data) fPersistedTabularData.Add(key, fieldName, data);
}

void TBProject::CachePersistentTabularData(const PMString& fieldName, const K2Vector<PMString>& keys,
                                           ITBTabularData* data)
{
    // The same table is filed under every key of the list, so each of those records finds it by
    // its own key.
    for (const PMString& key : keys) CachePersistedTabularData(key, fieldName, data);
}

void TBProject::PurgePersistedTabularOf(const PMString& fieldName, const K2Vector<PMString>& keys)
{
    // Takes away one field's table for each key and leaves the tables of other fields under that
    // key.
    for (const PMString& key : keys) fPersistedTabularData.Remove(key, fieldName, false);
}

void TBProject::PurgePersistedTabularDataOfThis(const K2Vector<PMString>& keys)
{
    // Here the key alone decides, whatever field a table belongs to.
    for (const PMString& key : keys) fPersistedTabularData.RemoveKey(key);
}

// The stream's direction picks the work. Writing answers 1 every time; reading answers 0 when the
// cache could not be read.
int16 TBProject::ReadWritePersistedTabularData(IPMStream* stream)
{
    if (!stream->IsReading()) {
        fPersistedTabularData.Write(stream);
        return 1;
    }
    return fPersistedTabularData.Read(stream) ? 1 : 0;
}

void TBProject::FlushTabularDataCache()
{
    // The tables drawn from this data source are made again from then on: so is the index
    // they find their records through.
    fFieldContentIndexes.clear();
    fTransientTabularData.Free();
}

void TBProject::FlushAllTabularDataCaches()
{
    // This project goes first because the manager may not list it. If it does, the second flush
    // finds the caches already empty.
    FlushTabularDataCache();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    for (int32 i = 0; manager && i < manager->CountProjects(); ++i) {
        InterfacePtr<ITBProject> project(manager->GetProjectByIndex(i), IID_ITBPROJECT);
        // Projects of another implementation have no such caches here and are passed over.
        if (auto* other = dynamic_cast<TBProject*>(project.get())) other->FlushTabularDataCache();
    }
}

// Names a cell by its record, or by its group when the field has a group path. Record A12 with
// cell key -3 gives A12-3; two records that share the criteria Red both give Red-3, and so share
// one state. Both pointers must be non-null, which the callers check first.
PMString TBProject::TabularCellIdentity(ITBRecord* record, ITBField* field, const PMString& cellKey)
{
    PMString identity = record->GetUniqueIdentifier();
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (definition && !definition->GetTabularFieldOptions().GetGroupPath().IsEmpty()) {
        // Records of one group share their cells; the key is what the field wrote, whatever
        // it answered.
        PMString criteria;
        PMString unused;
        field->GetGroupPathCriteriaKey(record, criteria, unused);
        identity = criteria;
    }
    identity.Append(cellKey);
    return identity;
}

// On kFalse the status argument keeps what the caller put there, so the answer must be tested
// before it is used.
bool16 TBProject::GetTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                              int16& status) const
{
    if (!record || !field) return kFalse;
    const auto cells = fTabularPlacedStates.find(field->GetName());
    if (cells == fTabularPlacedStates.end()) return kFalse;
    const auto found = cells->second.find(TabularCellIdentity(record, field, tabularKey));
    if (found == cells->second.end()) return kFalse;
    status = found->second.fStatus;
    return kTrue;
}

void TBProject::AdjustTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                               int16 increment, int16 status)
{
    if (!record || !field) return;
    const PMString identity = TabularCellIdentity(record, field, tabularKey);
    // The increment acts as a switch: zero takes one placement away, and other values add one.
    // After two additions the count is 2; the first removal leaves 1 and the second erases the
    // entry.
    if (!increment) {
        const auto cells = fTabularPlacedStates.find(field->GetName());
        if (cells == fTabularPlacedStates.end()) return;
        const auto found = cells->second.find(identity);
        if (found == cells->second.end()) return;
        found->second.fStatus = status;
        if (--found->second.fCount < 1) cells->second.erase(found);
        return;
    }
    // The first placement of a cell creates its entry, which is why the removal above uses find:
    // it must not create one.
    TBTabularFieldPlacedState& state = fTabularPlacedStates[field->GetName()][identity];
    ++state.fCount;
    state.fStatus = status;
}

// Changes the status of a cell that is already placed. It neither creates an entry nor moves the
// count, so an unknown cell is ignored.
void TBProject::SetTabularFieldStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey, int16 status)
{
    if (!record || !field) return;
    const auto cells = fTabularPlacedStates.find(field->GetName());
    if (cells == fTabularPlacedStates.end()) return;
    const auto found = cells->second.find(TabularCellIdentity(record, field, tabularKey));
    if (found != cells->second.end()) found->second.fStatus = status;
}

PMString TBProject::GetLastSynchroniseTimeAsString() const
{
    const GlobalTime time = GetLastSynchroniseTime();
    PMString date;
    PMString clock;
    time.DateToString(date, kFalse);
    time.TimeToString(clock);
    // Date and time are joined by a bare comma without a space; code that splits the text depends
    // on that.
    date.Append(",");
    date.Append(clock);
    date.SetTranslatable(kFalse);
    return date;
}

namespace {

// How many of the project's records `counts` says yes to.
template <class Test>
int32 ProjectCountRecordsWhere(const IPMUnknown* project, Test counts)
{
    // A project without a record list counts as zero, and null records in the list are skipped.
    InterfacePtr<const ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return 0;
    int32 count = 0;
    const int32 length = records->Length();
    for (int32 i = 0; i < length; ++i) {
        const ITBRecord* record = records->GetAt(i);
        if (record && counts(record)) ++count;
    }
    return count;
}

}  // namespace

int32 TBProject::CountRecords(ITBRecord::eSynchroniseStatus status) const
{
    return ProjectCountRecordsWhere(this, [status](const ITBRecord* r) { return r->GetSynchroniseStatus() == status; });
}

int32 TBProject::CountRecordsOnDocument() const
{
    // The comparison turns the host's 16-bit truth value into a plain bool for the test.
    return ProjectCountRecordsWhere(this, [](const ITBRecord* r) { return r->AnyFieldsPlaced() != kFalse; });
}

int32 TBProject::CountRecordsDifferentToDocument() const
{
    return ProjectCountRecordsWhere(this, [](const ITBRecord* r) { return r->AnyFieldsContentDiffers() != kFalse; });
}

// A host script only: a Lua script of the event does not count.
bool16 TBProject::HasScriptEventFile(const PMString& eventName) const
{
    IDFile file;
    return GetScriptFile(eventName, file);
}

bool16 TBProject::GetScriptFile(const PMString& eventName, IDFile& file) const
{
    return FindEventScript(eventName, ".jsx", file);
}

bool16 TBProject::GetLUAScriptFile(const PMString& eventName, IDFile& file) const
{
    return FindEventScript(eventName, ".lua", file);
}

// Looks in the project's own scripts folder first and then in the workspace's, so a project can
// replace a shared script by having one of the same name.
bool16 TBProject::FindEventScript(const PMString& eventName, const char* extension, IDFile& file) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return kFalse;
    PMString projectScripts;
    manager->GetPathToFolder(fName, ITBProjectManager::eScriptsFolder, &projectScripts, nullptr);
    // An empty folder path finds nothing, and the search moves on to the workspace.
    if (FindScript(projectScripts, eventName, extension, file)) return kTrue;

    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences || preferences->GetProjectHome().IsEmpty()) return kFalse;
    PMString workspaceScripts = Untranslatable(preferences->GetProjectHome());
    // Folders are joined with colons here: a home of Disk:Home gives Disk:Home:Scripts.
    workspaceScripts.Append(":Scripts");
    return FindScript(workspaceScripts, eventName, extension, file);
}

// Answers true for each confined script, but shows the warning only the first time per data folder
// in this process. Scripts that are allowed and those the workspace owns both answer false.
bool TBProject::IsConfinedPackagedScript(const IDFile& script) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return false;
    IDFile data, scripts;
    manager->GetPathToFolder(fName, ITBProjectManager::eDataFolder, nullptr, &data);
    manager->GetPathToFolder(fName, ITBProjectManager::eScriptsFolder, nullptr, &scripts);
    if (data.IsEmpty() || scripts.IsEmpty()) return false;
    if (TBPackagedScripts::AccessOf(data.GetPath(), scripts.GetPath(), script.GetPath()) !=
        TBPackagedScripts::kConfined)
        return false;
    // Asked only once the script is known to be confined, because the question itself uses up the
    // one warning.
    if (!TBPackagedScripts::FirstToldOf(data.GetPath())) return true;
    PMString listed;
    // Each name brings its own leading space, so two scripts are listed as " a.lua b/c.lua".
    for (const std::string& name : TBPackagedScripts::Confined(data.GetPath(), scripts.GetPath()))
        listed.Append(Untranslatable(" " + name));
    PMString told("0x53500kTBPackagedScriptsConfinedKey");
    told.Translate();
    TBStringUtils::Replace(told, Untranslatable("~1"), fName);
    TBStringUtils::Replace(told, Untranslatable("~2"), listed);
    TBStringUtils::Replace(told, Untranslatable("~3"),
                           Untranslatable(TBPackagedScripts::RecordFile(data.GetPath()).string()));
    // Told even where the data source is loaded silently (a script's lookup): it is the one
    // time in the run the user learns why these scripts cannot do what they were written for.
    const bool16 shown = CAlert::GetShowAlerts();
    CAlert::SetShowAlerts(kTrue);
    CAlert::WarningAlert(Untranslatable(told));
    CAlert::SetShowAlerts(shown);
    return true;
}

TBError TBProject::ExecuteScriptEvent(const PMString& eventName, ITBRecord* record, ITBField* field, UIDRef* item,
                                      IDocument* document, ITBProductGroupWrapper* wrapper, PMString* path)
{
    const TBError none(kSuccess);
    Utils<ITBUtils> utils;
    IDFile script;
    // A host script decides the event alone. The Lua script is looked up only when neither folder
    // has a .jsx file, so a host script that is held back does not make room for a Lua one.
    if (GetScriptFile(eventName, script)) {
        if (!utils) return none;
        // A host script has no confined form: one a package brought and nobody let is not run.
        if (IsConfinedPackagedScript(script)) return none;
        const ScriptArgs arguments = MakeArguments(fName, record, field, item, document, path);
        // Debugging needs both Shift and Option or Alt held down at the moment the event fires.
        const int16 debug = IsShiftKeyPressed() && IsOptionAltKeyPressed() ? kTrue : kFalse;
        try {
            const TBScriptEventResult result = utils->RunScript(script, &arguments, kTrue, debug);
            // Code 0 is success; another code goes back to the caller with the script's message.
            // Thrown errors become return values too.
            return result.fCode != 0 ? TBError(result.fCode, result.fMessage, kTrue) : none;
        } catch (const TBError& error) {
            return error;
        }
    }
    if (!GetLUAScriptFile(eventName, script) || !utils) return none;
    ITBUtils::Variables variables;
    // A Lua script gets the document as a variable. The item and the path reach host scripts only.
    if (document) variables.push_back(TBLUARunValues::Variable(Untranslatable("document"), ::GetUIDRef(document)));
    PMString message;
    try {
        int16 ran = kFalse;
        if (IsConfinedPackagedScript(script))
            ran = RunConfinedEventScript(script, variables, record, field, wrapper, message);
        else if (wrapper)
            ran = utils->RunLUACommand(script, variables, wrapper, &message, TBLUARunValues::kAllCommands);
        else
            ran = utils->RunLUACommand(script, variables, this, record, field, &message, TBLUARunValues::kAllCommands);
        // Whatever the run reported, a failed Lua event has status 1.
        return ran ? none : TBError(1, Untranslatable(message), kTrue);
    } catch (const TBError& error) {
        return TBError(1, error.GetErrorText(), kTrue);
    }
}

int16 TBProject::RunConfinedEventScript(const IDFile& script, ITBUtils::Variables& variables, ITBRecord* record,
                                        ITBField* field, ITBProductGroupWrapper* wrapper, PMString& message)
{
    Utils<ITBUtils> utils;
    Utils<ITBLUARuns> runs;
    PMString text;
    // The runs used here take the script's text rather than its file, so it is loaded first. A
    // failed load answers kFalse with a message, which ExecuteScriptEvent turns into an error of
    // status 1.
    if (!utils || !runs || !utils->LoadLuaFile(script, text)) {
        message = Untranslatable("The script file could not be read: " + script.GetPathString());
        return kFalse;
    }
    return wrapper ? runs->RunCommandForWrapper(text, variables, wrapper, &message, TBLUARunValues::kAllCommands,
                                                ITBLUARuns::kWithoutSystemAccess)
                   : runs->RunCommand(text, variables, this, record, field, nullptr, &message,
                                      TBLUARunValues::kAllCommands, ITBLUARuns::kWithoutSystemAccess);
}

// Runs a host script for one pagination step; Lua scripts are not looked for. Success comes back
// both when there is no script and when one ran well, so found is what tells the two apart.
TBError TBProject::ExecutePaginationScriptEvent(const PMString& eventName, int32 stepIndex, int32 stepCount,
                                                const PMString& stepMessage, bool16& found)
{
    found = kFalse;
    IDFile script;
    if (!GetScriptFile(eventName, script)) return TBError(kSuccess);
    found = kTrue;
    Utils<ITBUtils> utils;
    if (!utils) return TBError(kSuccess);
    // Script arguments are text, so step 2 is passed as the string 2.
    const auto number = [](int32 value) {
        PMString text;
        text.AppendNumber(value);
        return Untranslatable(text);
    };
    ScriptArgs arguments;
    arguments.push_back(TBScriptArg(Untranslatable("datasource"), Untranslatable(fName)));
    arguments.push_back(TBScriptArg(Untranslatable("stepindex"), number(stepIndex)));
    arguments.push_back(TBScriptArg(Untranslatable("stepcount"), number(stepCount)));
    arguments.push_back(TBScriptArg(Untranslatable("stepmessage"), Untranslatable(stepMessage)));
    try {
        const TBScriptEventResult result = utils->RunScript(script, &arguments, kTrue, kFalse);
        return result.fCode != 0 ? TBError(result.fCode, result.fMessage, kTrue) : TBError(kSuccess);
    } catch (const TBError& error) {
        return error;
    }
}

void TBProject::SetProjectName(const PMString& name)
{
    // An unchanged name returns before PreDirty, so the object is not marked as changed for
    // nothing.
    if (fName == name) return;
    // PreDirty has to come before the assignment, because the host must know of the change while
    // the old value is still in place.
    PreDirty();
    fName = Untranslatable(name);
}

void TBProject::SetRevisionNumber(uint32 revision)
{
    if (revision == fRevisionNumber) return;
    PreDirty();
    fRevisionNumber = revision;
}

void TBProject::SetSynchroniseCount(uint32 count)
{
    if (count == fSynchroniseCount) return;
    PreDirty();
    fSynchroniseCount = count;
}

void TBProject::SetSynchroniseTimeAsNow()
{
    // There is no early return here, so each call marks the object as changed.
    PreDirty();
    fLastSynchroniseTime.CurrentTime();
}

// The same calls read and write, so their order is the stored layout: changing, adding or removing
// one makes existing blocks unreadable. The steps after the direction test apply to reading only.
void TBProject::ReadWrite(IPMStream* stream, ImplementationID implementation)
{
    // A string once used, kept so that stored blocks stay readable.
    PMString unused;
    unused.ReadWrite(stream);
    // Every version is read as the first.
    int16 version = 1;
    stream->XferInt16(version);
    fName.ReadWrite(stream);
    fSecondPersistedString.ReadWrite(stream);
    ReadWriteSnapshotInfo(stream, implementation);
    if (!stream->IsReading()) return;
    fName.SetTranslatable(kFalse);
    // The load state is not part of the block, so an object just read starts again at 0.
    SetLoadState(0);
}

// Carries 18 bytes: two for the version, four each for revision and synchronise count, and eight
// for the time.
void TBProject::ReadWriteSnapshotInfo(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    stream->XferUInt32(fRevisionNumber);
    stream->XferUInt32(fSynchroniseCount);
    // The host time's bytes as they lie in memory, without byte-order conversion.
    uint64 raw = fLastSynchroniseTime.GetTime();
    stream->XferBytes(&raw, static_cast<int32>(sizeof raw));
    if (stream->IsReading()) fLastSynchroniseTime.SetTime(raw);
}

