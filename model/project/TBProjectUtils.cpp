/*
 * Carries out project-level requests by finding the other interfaces on the same boss through
 * this, or session-wide services, and handing the work to them. Requests about views start from
 * Views(), which asks for the list afresh, while commands built here mostly go through Process(),
 * which owns and runs them. Loading definitions reads a file, changes the project's list, then
 * rebuilds content and saves. Redraws are not done on the spot: reasons are added to the project
 * and an idle task is scheduled. Clearing update flags records what it changed in three lists
 * matched by index, and the undo depends on these staying in step. Where an interface cannot be
 * had, methods return early with a null, zero, false or error result.
 */
#include "TBProjectUtils.h"

#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "TBIdleTaskManager.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBUserDataProviderData.h"
#include "TBProject.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBXMLFDEF.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"
#include "ITBDataProvider.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBReports.h"
#include "ITBTableController.h"
#include "TBError.h"
#include "session/ISubject.h"

#include <filesystem>

#include <vector>

REGISTER_IMPLEMENTATION(TBProjectUtils, kTBProjectUtilsImpl)

namespace {

// The form version is read once at the head of the file, the entry version again before each
// entry, so the two can change independently.
constexpr int16 kBinaryFormVersion = 1;
constexpr int16 kBinaryEntryVersion = 1;

void ShowAlert(const char* key)
{
    CAlert::ErrorAlert(PMString(key));
}

// The results of the reads are not looked at one by one; the stream's state after a group of reads
// tells whether they worked.
bool UtilsStreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// Exchanges the two bytes: 256 (0x0100) becomes 1 (0x0001).
int16 Swapped(int16 value)
{
    // Shifting is done on the unsigned value so that a set top bit is not smeared over the result;
    // the cast to uint16 below then drops what the left shift pushed past 16 bits. For 0x3C3F the
    // two shifts combine to 0x3C3F3C, which is cut to 0x3F3C.
    const auto bits = static_cast<uint16>(value);
    return static_cast<int16>(static_cast<uint16>((bits << 8) | (bits >> 8)));
}

// The entries of the older binary form: each definition's settings under the name it applies to.
struct TBBinaryFieldDefinitionEntries {
    // Index i here and in fSettings means the same entry, so both must grow together.
    std::vector<PMString> fNames;
    TBRefCountedList<ITBFieldDefinition> fSettings;
};

// Reads every entry of the older binary form aside; false, with the user told, when the file
// is of a later version or does not hold what it says.
bool16 ReadBinaryForm(IPMStream* stream, TBBinaryFieldDefinitionEntries& read)
{
    Utils<ITBClassFactory> factory;
    if (!factory) return kFalse;
    int32 entries = 0;
    stream->XferInt32(entries);
    // Each entry takes at least its kind and an empty name: a count the bytes left cannot
    // hold is a damaged file, not a reason to read on.
    try {
        StreamUtil::CheckStoredCount(stream, entries, 2 + StreamUtil::kInt32Bytes);
    } catch (const StreamUtil::DamagedStream&) {
        // A count that cannot fit is turned into a negative one, so that the test below reports it
        // the same way as a failed read or a stored negative count.
        entries = -1;
    }
    if (!UtilsStreamIsGood(stream) || entries < 0) {
        ShowAlert("0x53500kTBFieldDefinitionLoadErrorKey");
        return kFalse;
    }
    for (int32 i = 0; i < entries; ++i) {
        int16 version = 0;
        stream->XferInt16(version);
        // The version is judged only if it was really read; after a failed read the check further
        // down reports a load error instead of a file that is too new.
        if (UtilsStreamIsGood(stream) && version != kBinaryEntryVersion) {
            ShowAlert("0x53500kTBFieldDefinitionFileTooNewKey");
            return kFalse;
        }
        PMString name;
        name.ReadWrite(stream);
        // The name is the user's text, not a string key, so it must not be looked up for
        // translation.
        name.SetTranslatable(kFalse);
        TBRefCountedPtr<ITBFieldDefinition> settings(factory->NewFieldDefinition(), kTrue);
        settings->ReadWrite(stream);
        // One check covers the version, the name and the settings, and it comes before the entry
        // is kept, so a half-read entry never reaches the result.
        if (!UtilsStreamIsGood(stream)) {
            ShowAlert("0x53500kTBFieldDefinitionLoadErrorKey");
            return kFalse;
        }
        read.fNames.push_back(name);
        read.fSettings.Append(settings.get());
    }
    return kTrue;
}

// The settings of the binary form go into the project's namesake, which keeps its place and
// whether it is a key field (the file's business is the settings, not the project's keys),
// and takes the entry's spelling of the name. Answers how many definitions were updated.
int32 ApplyBinaryForm(const TBBinaryFieldDefinitionEntries& read, ITBFieldDefinitionList* list)
{
    int32 count = 0;
    for (size_t i = 0; i < read.fNames.size(); ++i) {
        // An entry whose name the project does not have is skipped and not counted; no definition
        // is added for it. With three entries of which one is unknown, the answer is 2.
        ITBFieldDefinition* target = list->GetByName(read.fNames[i]);
        if (!target) continue;
        const ITBFieldDefinition* settings = read.fSettings.GetAt(static_cast<uint32>(i));
        target->SetType(settings->GetType());
        target->SetStripWhiteSpace(settings->GetStripWhiteSpace());
        target->SetNumericOptions(settings->GetNumericOptions());
        target->SetTextOptions(&settings->GetTextOptions());
        target->SetPictureOptions(settings->GetPictureOptions());
        target->SetDatabaseOptions(settings->GetDatabaseOptions());
        // The name is set last, from the entry, since it was only needed for the lookup above and
        // may differ in spelling from the one the project held.
        target->SetName(read.fNames[i]);
        ++count;
    }
    return count;
}

// Definitions changed by a file change what the records show: their content is built again
// and the project saved with it. False, with the user told, when the save fails.
bool16 RebuildAndSaveLoadedFieldDefinitions(ITBProject* project, ITBFieldDefinitionList* list)
{
    // A list that is not dirty needs neither rebuild nor save, and this counts as success.
    if (!list->GetDirty()) return kTrue;
    // The rebuild comes before the save because the formatted content is one of the parts written
    // below.
    project->RecreateFormattedContent(kFalse);
    project->AdoptFieldDefinitionsToAllDSVs();
    // One being made has no storage yet: its first save writes the definitions with its records.
    if (project->GetProjectName().IsEmpty()) return kTrue;
    PMString message;
    const int32 parts = TBProject::eRecords | TBProject::eFieldDefinitions | TBProject::eFormattedContent;
    if (project->Save(parts, message, kFalse) == kSuccess) return kTrue;
    CAlert::ErrorAlert(message);
    return kFalse;
}

}  // namespace

TBProjectUtils::TBProjectUtils(IPMUnknown* boss) : CPMUnknown<ITBProjectUtils>(boss) {}

// Answers 1 when the file was written and 0 otherwise; this is not an error code, where 0 would
// mean success.
int16 TBProjectUtils::SaveFieldDefinitions(const IDFile& file)
{
    // Without definitions nothing is written, and saying otherwise would hide it.
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return 0;
    return TBXMLFDEF::SaveAs(file, list.get()) ? 1 : 0;
}

// Accepts two kinds of file and tells them apart by the first two bytes: the binary form starts
// with its version number, and whatever does not is given to the XML reader.
bool16 TBProjectUtils::LoadFieldDefinitions(const IDFile& file, int32& count)
{
    // Reset first, so every early return leaves 0. Later the count can be above 0 although the
    // result is false, when the definitions were applied but the save failed.
    count = 0;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream) return kFalse;
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !list) return kFalse;

    int16 version = 0;
    stream->XferInt16(version);
    // A small version number written in the other byte order reads as a large one: 1 arrives as
    // 256. Swapping is then switched on for the stream too, so the entries after it are read in
    // the right order. Text such as "<?" also lands here, but its swapped value is not 1 and it
    // goes on to the XML branch.
    if (version > 255) {
        stream->SetSwapping(kTrue);
        version = Swapped(version);
    }
    if (version == kBinaryFormVersion) {
        // Nothing is applied before the whole file has been read.
        TBBinaryFieldDefinitionEntries read;
        // The entries are gathered aside first, so a file damaged in its last entry leaves the
        // project's definitions as they were.
        const bool16 complete = ReadBinaryForm(stream.get(), read);
        stream->Close();
        if (!complete) return kFalse;
        count = ApplyBinaryForm(read, list.get());
        return RebuildAndSaveLoadedFieldDefinitions(project.get(), list.get());
    }
    // Merge is given the file and not this stream, so the stream that only served to recognise the
    // form is closed beforehand.
    stream->Close();
    bool16 alerted = kFalse;
    if (TBXMLFDEF::Merge(file, project.get(), list.get(), count, alerted))
        return RebuildAndSaveLoadedFieldDefinitions(project.get(), list.get());
    // Merge reports through alerted whether it has already told the user, which avoids a second
    // alert for the same failure.
    if (!alerted) ShowAlert("0x53500kTBFieldDefinitionLoadErrorKey");
    return kFalse;
}

void TBProjectUtils::RedrawDSVs(int16 flag)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    // AddPendingViewUpdates is reached through the concrete class, hence the cast; with no
    // project, or one of another class, no reason is recorded but the idle task is still
    // scheduled.
    if (auto* own = dynamic_cast<TBProject*>(project.get())) own->AddPendingViewUpdates(static_cast<uint16>(flag));
    TBIdleTaskManager::ScheduleProductUpdater();
}

void TBProjectUtils::RebuildDSVs()
{
    // 0x38 combines the bits 0x20, 0x10 and 0x08, so it includes the 0x20 that clearing update
    // flags passes alone.
    RedrawDSVs(0x38);
}

// Builds the list anew on each call, so an index or count from an earlier call holds only while no
// view is opened or closed. Empty when the utilities are not available.
std::vector<UIDRef> TBProjectUtils::Views() const
{
    std::vector<UIDRef> views;
    Utils<ITBDSVUtilities> utilities;
    if (!utilities) return views;
    UIDList listed;
    utilities->GetProjectDSVs(::GetUIDRef(this), listed);
    for (int32 i = 0; i < listed.Length(); ++i) views.push_back(listed.GetRef(i));
    return views;
}

int32 TBProjectUtils::CountDSVs() const
{
    return static_cast<int32>(Views().size());
}

UIDRef TBProjectUtils::GetNthDSV(int32 n) const
{
    // One list serves both the range check and the access. With three views, 0 to 2 are valid,
    // while 3 and -1 give the null reference.
    const std::vector<UIDRef> views = Views();
    if (n < 0 || static_cast<size_t>(n) >= views.size()) return UIDRef::gNull;
    return views[static_cast<size_t>(n)];
}

void TBProjectUtils::CloseOpenDSVs(bool16, bool16 closeProject)
{
    // The list is taken once: each Close takes its view out of the workspace's list, and the
    // last one may close the project itself.
    const std::vector<UIDRef> views = Views();
    // Views are closed from the last listed to the first; one without the utils interface is
    // passed over.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        InterfacePtr<ITBDSVUtils> utils(*view, IID_ITBDSVUTILS);
        if (utils) utils->Close(0, closeProject);
    }
}

bool16 TBProjectUtils::IsSubProject() const
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    // The slash in the name is the whole test: "Spring/Shoes" is a sub-project, "Spring" is not.
    // Without a project the answer is kFalse.
    return project && project->GetProjectName().Contains(PMString("/")) ? kTrue : kFalse;
}

UIDRef TBProjectUtils::NewDSV(const PMString& name, bool16 populate, int16 panelFlag)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    Utils<ITBDSVUtilities> utilities;
    Utils<ITBCommands> commands;
    if (!project || !utilities || !commands) return UIDRef::gNull;
    // The name asked for is only a proposal; the view may get a different one, so callers should
    // go by the returned reference and not by the name they passed.
    PMString unique = utilities->GetUniqueDSVName(name);
    unique.SetTranslatable(kFalse);
    // The view and its first rows are one step: one undo takes the new panel back whole.
    CmdUtils::SequenceContext sequence;
    InterfacePtr<ICommand> command(commands->QueryTBDSVNewBossCmd(::GetUIDRef(this), unique, kFalse, panelFlag));
    if (!command || commands->ProcessCommand(command.get()) != kSuccess) return UIDRef::gNull;
    // This refers to a list belonging to the command, which therefore has to stay alive while it
    // is read; the view's reference is copied out before the populate command runs.
    const UIDList& made = command->GetItemListReference();
    if (made.IsEmpty() || made.GetRef(0).GetDataBase() == nullptr || made.GetRef(0).GetUID() == kInvalidUID)
        return UIDRef::gNull;
    UIDRef view = made.GetRef(0);
    if (populate && !Process(commands->QueryTBDSVPopulateCmd(view), kTrue)) return UIDRef::gNull;
    return view;
}

bool16 TBProjectUtils::Process(ICommand* made, int16 showAlert)
{
    // Ownership is taken before anything is checked, so the command is released on the early
    // return as well. Callers can pass the result of a Query call directly and must not release it
    // themselves. A null command simply gives kFalse.
    InterfacePtr<ICommand> command(made);
    Utils<ITBCommands> commands;
    if (!command || !commands) return kFalse;
    return commands->ProcessCommand(command.get(), showAlert, nullptr) == kSuccess ? kTrue : kFalse;
}

bool16 TBProjectUtils::ProcessSynchroniseCommand(int16 report, ITBProject::eSynchronizeType type, int16 showAlert)
{
    Utils<ITBCommands> commands;
    UIDRef project = ::GetUIDRef(this);
    return commands ? Process(commands->QueryTBSynchroniseProjectCmd(project, type, report), showAlert) : kFalse;
}

bool16 TBProjectUtils::ProcessPurgeDeletedCommand()
{
    // A purge that failed says so: callers go on to use what it should have removed.
    Utils<ITBCommands> commands;
    UIDRef project = ::GetUIDRef(this);
    return commands ? Process(commands->QueryTBPurgeDeletedCmd(project), kTrue) : kFalse;
}

// Brings the projects this one draws data from up to date, one level deep: their own dependencies
// are not followed. The answer is 1 when the project or the manager is missing, and 0 when there
// was nothing to do or the names were gone through.
int32 TBProjectUtils::SynchronizeDependancies()
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!project) return 1;
    K2Vector<PMString> names;
    project->GetExternalDataSourcesUsed(names);
    if (names.empty()) return 0;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return 1;
    for (const PMString& name : names) {
        InterfacePtr<ITBProject> used(manager->QueryProjectByName(name, 1));
        // A project may name itself as a source; it is skipped here, as is a name for which no
        // project is found.
        if (!used || used.get() == project.get()) continue;
        InterfacePtr<ITBProjectUtils> utils(used, IID_ITBPROJECTUTILS);
        if (!utils) continue;
        // The order matters: the purge must work on the state that the synchronise has just
        // produced.
        utils->ProcessSynchroniseCommand(0, static_cast<ITBProject::eSynchronizeType>(0), 1);
        utils->ProcessPurgeDeletedCommand();
    }
    return 0;
}

void TBProjectUtils::NewSynchroniseWithDocument(const UIDRef& document)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) manager->NewSynchroniseWithDocument(document);
}

// Runs the update between two script events. The first can stop it: its error code and text are
// passed back and the data source is not touched. If the project or its high-level interface is
// missing, the answer is 1 and error is left as it was.
int32 TBProjectUtils::UpdateDataSource(bool16 allowProviderInterface, PMString& error)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!project) return 1;
    const TBError pre = project->ExecuteScriptEvent(PMString("PreUpdateDataSource"), nullptr, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr);
    if (pre.GetErrorCode() != kSuccess) {
        error = pre.GetErrorText();
        return pre.GetErrorCode();
    }
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return 1;
    const ErrorCode result = highLevel->DoCommandUpdateDataSource(allowProviderInterface, error);
    // The closing event runs only after a successful update, and its own result does not change
    // the answer.
    if (result == kSuccess)
        project->ExecuteScriptEvent(PMString("PostUpdateDataSource"), nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr);
    return result;
}

void TBProjectUtils::SetSpecifier(const PMString& specifier)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!project || !provider) return;
    provider->SetSpecifier(specifier);
    PMString message;
    // Only the data source part is written, and a failed save is shown to the user since the
    // method has no result to report it with.
    if (project->Save(TBProject::eDatasource, message, 0) != kSuccess) CAlert::ErrorAlert(message);
}

bool16 TBProjectUtils::HasURLBasedImageContent()
{
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    return highLevel ? highLevel->HasURLBasedImageContent() : kFalse;
}

// Sets file to the composed location in any case once project and manager are found; the result
// tells whether a regular file is there now.
bool16 TBProjectUtils::GetSuppressedUIFile(IDFile& file)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!project || !manager) return kFalse;
    PMString path;
    manager->GetPathToFile(project->GetProjectName(), ITBProjectManager::eSuppressedUIFile, &path, nullptr);
    if (path != fSuppressedUIPath) {
        // Emptied before the conversion, so that a path which cannot be converted does not leave
        // the previous project's file in the cache under the new path.
        fSuppressedUIFile = IDFile();
        FileUtils::PMStringToIDFile(path, fSuppressedUIFile);
        fSuppressedUIPath = path;
    }
    file = fSuppressedUIFile;
    std::error_code error;
    // Only the path conversion is cached, not the existence, so a file added or removed between
    // two calls is noticed. The error_code form reports trouble as false instead of throwing.
    return std::filesystem::is_regular_file(file.GetPath(), error) ? kTrue : kFalse;
}

void TBProjectUtils::ReportRecords()
{
    Utils<ITBReports> reports;
    if (reports) reports->ReportDatasourceRecords(::GetUIDRef(this), 1);
}

bool16 TBProjectUtils::DoesDSVExist(const PMString& name)
{
    InterfacePtr<ITBDSVBossList> views(QuerySessionPreferences<ITBDSVBossList>());
    // The list belongs to the session, so a view of any project with this name counts, not just
    // those of this project. A reference without a database means not found.
    return views && views->GetByName(name).GetDataBase() != nullptr ? kTrue : kFalse;
}

void TBProjectUtils::DoNotifyConfigurationChange()
{
    // The subject is the session's, not this boss's, so observers attached to the session
    // preferences hear of it whichever project made the change.
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    if (subject) subject->Change(kTBPreferencesChangedMessage, IID_ITBPREFERENCES, this);
}

// Copies the definition's draw commands to the matching columns of this project's views.
void TBProjectUtils::UpdateTableController_DrawCommands(ITBFieldDefinition* definition)
{
    if (!definition) return;
    const std::vector<UIDRef> views = Views();
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        InterfacePtr<ITBDSVUtils> utils(*view, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> controller(utils ? utils->QueryTableController() : nullptr);
        if (!controller) continue;
        // Columns are matched by header text, and the loop does not stop at the first match, so a
        // field shown in two columns is updated in both.
        for (int32 column = 0; column < controller->GetNumberOfColumns(); ++column)
            if (controller->GetHeaderString(column) == definition->GetName())
                controller->SetDrawCommands(column, definition->GetDrawCommands());
    }
}

int32 TBProjectUtils::GetContentDiffersProductList(ITBRecordList* records) const
{
    if (!records) return 0;
    // Emptied before the project's list is looked up, so old entries never remain when the answer
    // is 0. For the same reason the caller must pass a separate list, not the project's own.
    records->EmptyList();
    InterfacePtr<ITBRecordList> own(this, IID_ITBRECORDLIST);
    if (!own) return 0;
    for (ITBRecord* record : *own)
        if (record && record->AnyFieldsContentDiffers()) records->Append(record);
    return records->Length();
}

bool16 TBProjectUtils::SaveSnapshot(ITBProject* project)
{
    PMString message;
    // Saves the records part alone, which is enough because clearing and its undo change only
    // record statuses and field flags.
    if (project->Save(TBProject::eRecords, message, 0) == kSuccess) return kTrue;
    CAlert::ErrorAlert(message);
    return kFalse;
}

// Takes the updated-by-synchronise flag off the selected records' fields and remembers enough to
// put it back. Only one step is kept.
void TBProjectUtils::ClearUpdateFlagOnSelected(const UIDRef& view)
{
    // The earlier undo information goes first, even if nothing turns out to be selected or
    // flagged, so the lists never mix two clears.
    fClearedRecords.EmptyList();
    fClearedStatuses.clear();
    fClearedFields.clear();
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBRecordList> selected(utils ? utils->QuerySelectedRecords() : nullptr);
    if (!project || !selected) return;
    for (ITBRecord* record : *selected) {
        if (!record) continue;
        std::vector<PMString> cleared;
        for (int16 i = 0; i < record->GetNumberOfFields(); ++i) {
            ITBField* field = record->GetFieldByIndex(i);
            if (!field || !field->UpdatedBySync()) continue;
            field->SetUpdatedBySync(kFalse);
            cleared.push_back(field->GetName());
        }
        // A record with no flagged field keeps its status and is not remembered. One with A and C
        // flagged but not B is stored with the names A and C.
        if (cleared.empty()) continue;
        fClearedRecords.Append(record);
        // The status has to be read before it is set to kUnchanged below. The three appends belong
        // together: undo uses one index for all of them.
        fClearedStatuses.push_back(record->GetSynchroniseStatus());
        fClearedFields.push_back(std::move(cleared));
        record->SetSynchroniseStatus(ITBRecord::kUnchanged);
    }
    if (fClearedRecords.Length() == 0) return;
    RedrawDSVs(0x20);
    SaveSnapshot(project);
}

void TBProjectUtils::UndoClearUpdateFlagOnSelected(const UIDRef& view)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBRecordList> selected(utils ? utils->QuerySelectedRecords() : nullptr);
    if (!project || !selected) return;
    // What is restored comes from the remembered lists, not from the present selection, so the
    // user may have selected other records since.
    for (int32 i = 0; i < fClearedRecords.Length(); ++i) {
        ITBRecord* record = fClearedRecords.GetAt(static_cast<uint32>(i));
        record->SetSynchroniseStatus(fClearedStatuses[static_cast<size_t>(i)]);
        // A name the record no longer has is passed over, and the remaining fields still get their
        // flag back.
        for (const PMString& name : fClearedFields[static_cast<size_t>(i)])
            if (ITBField* field = record->GetFieldByNameCaseSensitive(name)) field->SetUpdatedBySync(kTrue);
    }
    RedrawDSVs(0x20);
    // The lists are emptied only after a successful save; if it fails they stay, and the undo can
    // be tried again.
    if (!SaveSnapshot(project)) return;
    fClearedRecords.EmptyList();
    fClearedStatuses.clear();
    fClearedFields.clear();
}

bool16 TBProjectUtils::CanUndoClearUpdateFlagOnSelected()
{
    // Goes back to false after an undo that was saved, and also after a clear that found nothing
    // to change.
    return fClearedRecords.Length() > 0 ? kTrue : kFalse;
}

eApplyFormattingRulesPrefs TBProjectUtils::GetApplyFormattingRulesPrefs() const
{
    InterfacePtr<ITBUserDataProviderData> settings(this, IID_ITBUSERDATAPROVIDERDATA);
    // This test comes before the key, so without the settings interface the rules are applied even
    // while the key is held.
    if (!settings) return kApplyFormattingRules;
    // Holding the key while choosing the update leaves the rules as they are, this once.
    if (IsOptionAltKeyPressed()) return kDontApplyFormattingRules;
    return settings->GetFormattingRulesOnUpdateDocument() ? kApplyFormattingRules : kDontApplyFormattingRules;
}
