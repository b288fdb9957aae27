/*
 * Builds commands of the plug-in and of the host, and runs them. Most builders take one path:
 * create a command of a class, put the target in its item list, query the data interfaces it
 * carries, fill them and hand the reference to the caller. When a needed piece is missing the
 * half-built command is released and the caller gets null. Builders run nothing themselves; the
 * caller may still fill in data and then passes the command to ProcessCommand, which treats null
 * as a failure. The state shared between runs is the host's global error code, which
 * ProcessCommand resets.
 */
#include "TBCommands.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterCreator.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDebugUtils.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBPreferences.h"
#include "ITBRecordList.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBSetPageItemErrorCmdData.h"
#include "ITBTableController.h"
#include "TBID.h"

#include "base/URI.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IAlignContentData.h"
#include "layout/IGroupCmdData.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/IPlacePIData.h"
#include "layout/IReplacePageItemCmdData.h"
#include "layout/ITextColumns.h"
#include "layout/LayoutIDs.h"
#include "links/IImportResourceCmdData.h"
#include "links/ILink.h"
#include "links/IRestoreLinkCmdData.h"
#include "links/IURIUtils.h"
#include "links/LinksIDs.h"
#include "links/NameInfo.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IClassIDData.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"
#include "text/INoteData.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBCommands, kTBCommandsImpl)

namespace {

// A new command of `cls` whose item list is `items`; null when the class makes none.
InterfacePtr<ICommand> CreateCommand(ClassID cls, const UIDList& items)
{
    // Setting the items here leaves each builder with only its own data to add. The list is used
    // as it comes: an empty list or an invalid UID is not refused at this point.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    if (command) command->SetItemList(items);
    return command;
}

// The same for a builder that refuses objects without a UID, before asking the host.
InterfacePtr<ICommand> CreateCommandForValidItem(ClassID cls, const UIDRef& item)
{
    // An invalid UID ends here with an empty pointer. QueryData passes that on as null, so a
    // builder that uses this needs no check of its own for the item.
    if (item.GetUID() == kInvalidUID) return InterfacePtr<ICommand>();
    return CreateCommand(cls, UIDList(item));
}

// A half-built command is released here, not handed on.
template <class I>
InterfacePtr<I> QueryData(const InterfacePtr<ICommand>& command)
{
    // Because a null command gives a null interface, a builder can query everything first and test
    // once. A command class that lacks the interface ends at the same test.
    return command ? InterfacePtr<I>(command.get(), I::kDefaultIID) : InterfacePtr<I>();
}

// Shared by the increment and decrement builders, which differ only in the command class. The text
// is a pointer and goes to the data as given, null included.
ICommand* PlacedCountCommand(ClassID cls, const UIDRef& item, ITBProject* project, ITBRecord* record, ITBField* field,
                             const PMString* text)
{
    InterfacePtr<ICommand> command(CreateCommand(cls, UIDList(item)));
    InterfacePtr<ITBPlacedCountCmdData> data(QueryData<ITBPlacedCountCmdData>(command));
    if (!data) return nullptr;
    data->Add(project, record, field, text);
    // forget gives up the smart pointer's hold without releasing, so the caller receives the
    // reference and has to release it. On the early return above, the smart pointer releases the
    // command instead.
    return command.forget();
}

// Callers give a length, but the range data takes a start and an end.
ICommand* RangeCommand(ClassID cls, const UIDRef& story, int32 start, int32 length)
{
    InterfacePtr<ICommand> command(CreateCommand(cls, UIDList(story)));
    InterfacePtr<IRangeData> range(QueryData<IRangeData>(command));
    if (!range) return nullptr;
    // Start 5 and length 3 become Set(5, 8, 0), and length 0 gives an empty range at the start.
    // Neither number is checked here, so the caller has to supply a range that fits the story.
    range->Set(start, start + length, 0);
    return command.forget();
}

// The result carries a reference that the caller has to release, which is why both users put it
// straight into an InterfacePtr. Without a session the result is null.
IWorkspace* QuerySessionWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

// A new command of `cls` whose item list is the session workspace.
InterfacePtr<ICommand> WorkspaceCommand(ClassID cls)
{
    // A project that is to be created, or loaded by its name, has no reference to offer yet, so
    // the workspace serves as the item. Without a workspace no command is created.
    InterfacePtr<IWorkspace> workspace(QuerySessionWorkspace());
    if (!workspace) return InterfacePtr<ICommand>();
    return CreateCommand(cls, UIDList(::GetUIDRef(workspace)));
}

// Serves both saving a project and creating its storage; the latter passes its text where the
// former passes the name.
ICommand* NameAndFlagCommand(ClassID cls, const UIDRef& project, const PMString& name, int16 flag)
{
    InterfacePtr<ICommand> command(CreateCommand(cls, UIDList(project)));
    InterfacePtr<IStringData> nameData(QueryData<IStringData>(command));
    InterfacePtr<IBoolData> flagData(QueryData<IBoolData>(command));
    // Both interfaces are tested before either is written, so a command cannot leave here with
    // only one of its two values set.
    if (!nameData || !flagData) return nullptr;
    flagData->Set(flag);
    nameData->Set(name);
    return command.forget();
}

// A 16-bit value widened with its sign.
ICommand* ViewValueCommand(ClassID cls, const UIDRef& view, int16 value)
{
    InterfacePtr<ICommand> command(CreateCommand(cls, UIDList(view)));
    InterfacePtr<IIntData> valueData(QueryData<IIntData>(command));
    if (!valueData) return nullptr;
    // The cast keeps the value as it is: -1 is stored as -1 in the 32-bit data and not as 65535.
    valueData->Set(static_cast<int32>(value));
    return command.forget();
}

// A new command of `cls` whose item list is the object that carries `part`; null without
// a part.
InterfacePtr<ICommand> PartCommand(ClassID cls, const IPMUnknown* part)
{
    // The test has to come before GetUIDRef. A null part gives an empty pointer, and the builders
    // on top of this one then answer null.
    if (!part) return InterfacePtr<ICommand>();
    return CreateCommand(cls, UIDList(::GetUIDRef(part)));
}

// A view-settings command on the object carrying `target`, its apply flag set and its own
// settings `I` a copy of `source` when one is given (else as the command made them).
template <class I>
ICommand* SettingsCommand(ClassID cls, const IPMUnknown* target, const I* source, const int16* apply)
{
    InterfacePtr<ICommand> command(PartCommand(cls, target));
    InterfacePtr<I> settings(QueryData<I>(command));
    // The flag is asked for only when the caller has an apply value. The builders for a new
    // filter, an updated filter and the filter creator pass null, so their command classes need no
    // IBoolData; with an apply value, a class without it ends the build.
    InterfacePtr<IBoolData> flag(apply ? QueryData<IBoolData>(command) : InterfacePtr<IBoolData>());
    if (!settings || (apply && !flag)) return nullptr;
    if (flag) flag->Set(*apply);
    // The target is not written here: the values wait in the command until it is processed. A null
    // source is not an error and leaves the settings as they were created.
    if (source) settings->Clone(source);
    return command.forget();
}

// A set-options command whose options the caller fills: only the apply flag is set here.
ICommand* OptionsCommand(ClassID cls, const IPMUnknown* options, int16 apply)
{
    // The options passed in only tell which object the command acts on; their values are not
    // copied. The caller therefore has to fill the command's own options between this call and
    // processing.
    InterfacePtr<ICommand> command(PartCommand(cls, options));
    InterfacePtr<IBoolData> flag(QueryData<IBoolData>(command));
    if (!flag) return nullptr;
    flag->Set(apply);
    return command.forget();
}

ITextModelCmds* QueryTextCommands(ITextModel* story)
{
    // QueryInterface adds a reference and returns the base type, hence the cast and the
    // InterfacePtr at each caller. A null story gives null, and the text builders then return a
    // null command.
    return story ? static_cast<ITextModelCmds*>(story->QueryInterface(IID_ITEXTMODELCMDS)) : nullptr;
}

// One host command class does both jobs, and the boolean decides: kFalse fits the content, kTrue
// fills the frame. The boolean has an id of its own, so QueryData, which asks for the default id,
// cannot be used for it.
ICommand* ProportionalFitCommand(const UIDRef& frame, bool16 fill)
{
    InterfacePtr<ICommand> command(CreateCommand(kFitContentPropCmdBoss, UIDList(frame)));
    InterfacePtr<IBoolData> data(command ? InterfacePtr<IBoolData>(command.get(), IID_IPROPORTIONALFITDATA)
                                         : InterfacePtr<IBoolData>());
    if (!data) return nullptr;
    data->Set(fill);
    return command.forget();
}

// An empty URI when the file has none; the import command then fails and says so.
URI FileToURI(const IDFile& file)
{
    URI uri;
    if (Utils<IURIUtils> utils; utils) utils->IDFileToURI(file, uri);
    return uri;
}

// "<unexpected error text> (<code>)", never translated again.
PMString UnexpectedErrorText(ErrorCode code)
{
    PMString text("0x53500kTBUnexpectedErrorStringKey");
    // Translation has to happen while the text is still the bare key, because with the code
    // appended it would no longer match one. Code 17, for example, then adds " (17)" to the
    // translated words. With the translatable flag cleared at the end, the later Translate in
    // ProcessCommand leaves the finished sentence alone.
    text.Translate();
    text.Append(" (");
    text.AppendNumber(static_cast<int32>(code));
    text.Append(")");
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

// Runs the command with the global error code cleared first. A code left by earlier work is logged
// and dropped, not returned, so the result speaks for this command alone.
ErrorCode TBCommands::ProcessCommand(ICommand* command)
{
    const ErrorCode leftOver = ErrorUtils::PMGetGlobalErrorCode();
    if (leftOver != kSuccess) {
        // Whoever failed before did not clean up; the host would refuse to run anything.
        if (Utils<ITBDebugUtils> log; log)
            log->SuperLog("ASSERT - global error code is not success (%ld)\r\n", static_cast<long>(leftOver));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    // This test comes after the reset, so even a null command clears an old error. A builder's
    // result can be passed in without a check: null comes back as kFailure and nothing is run.
    if (!command) return kFailure;
    return CmdUtils::ProcessCommand(command);
}

// Runs the command through the one-argument form and turns a failure into readable text. Each
// failing path clears the global error code, so the caller has to act on the returned code: the
// host keeps no record of the failure for a later check.
ErrorCode TBCommands::ProcessCommand(ICommand* command, int16 showAlert, PMString* errorText)
{
    const ErrorCode result = static_cast<ITBCommands*>(this)->ProcessCommand(command);
    if (result == kSuccess) return result;
    // A cancel or a silent error is not reported: no alert appears and errorText keeps what it
    // held. The code is still returned, so the caller can tell it from success.
    if (result == kCancel || result == kTBSilentErr) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    // The text has to be read before the global code is reset below. The sources go from the most
    // specific to the most general: the string set with the error, the host's string for the code,
    // and last a general text with the number in it.
    PMString text = ErrorUtils::PMGetGlobalErrorString();
    if (text.IsEmpty()) text = ErrorUtils::PMGetErrorString(result);
    if (text.IsEmpty()) text = UnexpectedErrorText(result);
    // Commands and the error-string table give string keys; the caller gets what a person
    // reads.
    text.Translate();
    // Cleared before the alert opens, so that work done while it is on screen does not meet the
    // old error.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (showAlert) CAlert::ErrorAlert(text);
    // Written whether or not an alert was shown. Callers that do not want the text pass null;
    // those that do should not read it after a success or a cancel, when it is left untouched.
    if (errorText) *errorText = text;
    return result;
}

// Records, placed counts and auto-pickup data.

ICommand* TBCommands::QueryTBSetRecordsFlagsCmd(ITBProject* project, TBRefCountedList<ITBRecord>& records,
                                                const int16& flags)
{
    // One command covers the whole list: the project is its item, the records and one flags value
    // are its data. The same flags therefore hold for all the records in the list.
    InterfacePtr<ICommand> command(CreateCommand(kTBSetRecordsLibraryStatusCmdBoss, UIDList(::GetUIDRef(project))));
    InterfacePtr<ITBRecordList> list(QueryData<ITBRecordList>(command));
    InterfacePtr<IIntData> value(QueryData<IIntData>(command));
    if (!list || !value) return nullptr;
    list->Copy(records);
    value->Set(flags);
    return command.forget();
}

ICommand* TBCommands::QueryTBIncrementPlacedCountCmd(const UIDRef& item)
{
    // This form leaves the command's placed count data as created. The longer form below is the
    // one to use when project, record, field and text are to go with the command.
    return CreateCommand(kTBIncrementPlacedCountCmdBoss, UIDList(item)).forget();
}

ICommand* TBCommands::QueryTBIncrementPlacedCountCmd(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                                     ITBField* field, const PMString* text)
{
    return PlacedCountCommand(kTBIncrementPlacedCountCmdBoss, item, project, record, field, text);
}

ICommand* TBCommands::QueryTBDecrementPlacedCountCmd(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                                     ITBField* field, const PMString* text)
{
    return PlacedCountCommand(kTBDecrementPlacedCountCmdBoss, item, project, record, field, text);
}

ICommand* TBCommands::QueryTBSetAutoPickupDataCmd(UIDRef& item)
{
    // An item without a UID gives null here, while the placed count builders above do not look at
    // the UID.
    return CreateCommandForValidItem(kTBSetAutoPickupDataCmdBoss, item).forget();
}

// Preferences.

ICommand* TBCommands::QueryTBSetPreferencesCmd(int16 notify)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetPreferencesCmdBoss));
    InterfacePtr<IWorkspace> workspace(QuerySessionWorkspace());
    InterfacePtr<ITBPreferences> current(workspace, IID_ITBPREFERENCES);
    InterfacePtr<ITBPreferences> wanted(QueryData<ITBPreferences>(command));
    InterfacePtr<IBoolData> notifyData(QueryData<IBoolData>(command));
    if (!command || !current || !wanted || !notifyData) return nullptr;
    notifyData->Set(notify);
    // The command starts as a copy of the session's current preferences, so the caller changes
    // only the settings it cares about and then processes it. Without the copy, the settings it
    // leaves alone would carry whatever the new command was created with.
    wanted->Clone(current);
    // The workspace needs no test of its own: the current preferences are queried from it, so they
    // could not have been found without it.
    command->SetItemList(UIDList(::GetUIDRef(workspace)));
    return command.forget();
}

// Field markers and page-item data.

ICommand* TBCommands::QueryTBDeleteFieldMarkerCmd(const UIDRef& story, int32 start, int32 length)
{
    return RangeCommand(kTBDeleteFieldMarkerCmdBoss, story, start, length);
}

ICommand* TBCommands::QueryTBCleanupStoryCmd(const UIDRef& story)
{
    // The text model is queried only to learn the length. A story of 10 characters gives start 0
    // and length 9, which RangeCommand stores as 0 to 9. A reference without a text model gives
    // null.
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    if (!text) return nullptr;
    // The story's final character stays out of the range.
    return static_cast<ITBCommands*>(this)->QueryTBCleanupStoryCmd(story, 0, text->TotalLength() - 1);
}

ICommand* TBCommands::QueryTBCleanupStoryCmd(const UIDRef& story, int32 start, int32 length)
{
    return RangeCommand(kTBCleanupStoryCmdBoss, story, start, length);
}

ICommand* TBCommands::QueryTBPlaceFieldCmd(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record,
                                           ITBField* field, ITBPlaceFieldCmdData::ePlacedFlag placed)
{
    // The item list names only the story; the position inside it travels in the data together with
    // the project, record and field.
    InterfacePtr<ICommand> command(CreateCommand(kTBPlaceFieldCmdBoss, UIDList(::GetUIDRef(story))));
    InterfacePtr<ITBPlaceFieldCmdData> data(QueryData<ITBPlaceFieldCmdData>(command));
    if (!data) return nullptr;
    data->Set(project, record, field, placed, position);
    return command.forget();
}

ICommand* TBCommands::QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& projectName,
                                                const PMString& recordKey, const PMString& fieldName,
                                                int16 spiderImport)
{
    // Hands on to the longer form with an empty string as the command text, so there is one place
    // that fills the data.
    return static_cast<ITBCommands*>(this)->QueryTBSetPageItemDataCmd(item, projectName, recordKey, fieldName,
                                                                      PMString(), spiderImport);
}

ICommand* TBCommands::QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& projectName,
                                                const PMString& recordKey, const PMString& fieldName,
                                                const PMString& command, int16 spiderImport)
{
    // The parameter named command is a text for the item's data, so the ICommand under
    // construction is called created here to keep the two apart.
    InterfacePtr<ICommand> created(CreateCommand(kTBSetPageItemDataCmdBoss, UIDList(item)));
    InterfacePtr<ITBSetPageItemDataCmdData> data(QueryData<ITBSetPageItemDataCmdData>(created));
    if (!data) return nullptr;
    data->Set(projectName, recordKey, fieldName, command, spiderImport);
    return created.forget();
}

ICommand* TBCommands::QueryTBSetPageItemProjectNameCmd(const UIDRef& item, const PMString& projectName)
{
    // Carries only the project name, as a plain string under a command class of its own, so the
    // caller does not have to supply the record key or field name.
    InterfacePtr<ICommand> command(CreateCommand(kTBSetPageItemProjectNameCmdBoss, UIDList(item)));
    InterfacePtr<IStringData> name(QueryData<IStringData>(command));
    if (!name) return nullptr;
    name->Set(projectName);
    return command.forget();
}

ICommand* TBCommands::QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& fieldName, const PMString& command)
{
    InterfacePtr<ICommand> created(CreateCommand(kTBSetPageItemDataCmdBoss, UIDList(item)));
    InterfacePtr<ITBSetPageItemDataCmdData> data(QueryData<ITBSetPageItemDataCmdData>(created));
    if (!data) return nullptr;
    // The two-argument Set takes just the field name and the command text; the project name and
    // record key are not part of this form.
    data->Set(fieldName, command);
    return created.forget();
}

ICommand* TBCommands::QueryClearPageItemDataCmd(const UIDRef& item)
{
    // Data left as created (type 0): the command clears the item's tag.
    return CreateCommand(kTBSetPageItemDataCmdBoss, UIDList(item)).forget();
}

ICommand* TBCommands::QueryTBPreDeletePageItemCmd(const UIDList& items)
{
    return CreateCommand(kTBPreDeletePageItemCmdBoss, items).forget();
}

ICommand* TBCommands::QueryTBSetPageItemErrorCmd(const UIDRef& item, ITBPageItemData::eErrorFlag error)
{
    InterfacePtr<ICommand> command(CreateCommand(kTBSetPageItemErrorCmdBoss, UIDList(item)));
    InterfacePtr<ITBSetPageItemErrorCmdData> data(QueryData<ITBSetPageItemErrorCmdData>(command));
    if (!data) return nullptr;
    data->SetError(error);
    return command.forget();
}

// History, tables and formatting rules.

ICommand* TBCommands::QueryTBDiscardHistoryCmd(const UIDRef& document)
{
    return CreateCommand(kTBDiscardHistoryCmdBoss, UIDList(document)).forget();
}

ICommand* TBCommands::QueryTBPostInsertRowsCmd(const UIDRef& table, const RowRange& rows,
                                               Tables::ERelativePosition position, const PMReal& height)
{
    InterfacePtr<ICommand> command(CreateCommandForValidItem(kTBPostInsertRowsCmdBoss, table));
    InterfacePtr<ITwoIntData> inserted(QueryData<ITwoIntData>(command));
    InterfacePtr<IIntData> where(QueryData<IIntData>(command));
    InterfacePtr<IRealNumberData> rowHeight(QueryData<IRealNumberData>(command));
    if (!inserted || !where || !rowHeight) return nullptr;
    // The pair is a start and a count, not a first and a last row: a range that starts at row 4
    // and covers two rows is stored as 4 and 2.
    inserted->Set(rows.start, rows.count);
    where->Set(position);
    rowHeight->Set(height);
    return command.forget();
}

ICommand* TBCommands::QueryTBSetTablePopulationDataCmd(const UIDRef& table)
{
    return CreateCommandForValidItem(kTBSetTablePopulationDataCmdBoss, table).forget();
}

ICommand* TBCommands::QueryTBSetRulesDocDataCmd(const UIDRef& document)
{
    return CreateCommand(kTBSetFormattingRulesDocDataCmdBoss, UIDList(document)).forget();
}

// Data sources, data source views, tag display and table selections.

ICommand* TBCommands::QueryTBSetTagsViewingPrefsCmd(ITBDisplayTagsData::eDisplayOptions option,
                                                    const UIDRef& target)
{
    InterfacePtr<ICommand> command(CreateCommand(kTBSetTagsViewingPrefsCmdBoss, UIDList(target)));
    InterfacePtr<ITBDisplayTagsData> data(QueryData<ITBDisplayTagsData>(command));
    if (!data) return nullptr;
    data->Set(option);
    return command.forget();
}
ICommand* TBCommands::QueryTBFinaliseSelectionCmd(ITBTableController* controller)
{
    // The test has to come first, because the next line reads the controller's reference. A
    // controller whose object has no UID also gives null.
    if (!controller) return nullptr;
    return CreateCommandForValidItem(kTBFinaliseSelectionCmdBoss, ::GetUIDRef(controller)).forget();
}

ICommand* TBCommands::QueryTBNewProjectCmd(const PMString& name)
{
    // The project does not exist yet, so the command acts on the workspace and the name is its
    // only data. Without a session or a workspace the result is null.
    InterfacePtr<ICommand> command(WorkspaceCommand(kTBNewProjectCmdBoss));
    InterfacePtr<IStringData> nameData(QueryData<IStringData>(command));
    if (!nameData) return nullptr;
    nameData->Set(name);
    return command.forget();
}

ICommand* TBCommands::QueryTBCloseProjectCmd(UIDRef& project)
{
    return CreateCommand(kTBCloseProjectCmdBoss, UIDList(project)).forget();
}

ICommand* TBCommands::QueryTBLoadProjectCmd(const PMString& name, int16 flag)
{
    // Loading by name and loading by reference use two command classes. This one acts on the
    // workspace and needs both a name and a flag; the form below has the project itself as its
    // item and carries no data.
    InterfacePtr<ICommand> command(WorkspaceCommand(kTBLoadProjectBossCmdBoss));
    InterfacePtr<IStringData> nameData(QueryData<IStringData>(command));
    InterfacePtr<IBoolData> flagData(QueryData<IBoolData>(command));
    if (!nameData || !flagData) return nullptr;
    nameData->Set(name);
    flagData->Set(flag);
    return command.forget();
}

ICommand* TBCommands::QueryTBLoadProjectCmd(UIDRef& project)
{
    return CreateCommand(kTBLoadProjectCmdBoss, UIDList(project)).forget();
}

ICommand* TBCommands::QueryTBSaveProjectCmd(UIDRef& project, const PMString& name, int16 flag)
{
    return NameAndFlagCommand(kTBSaveProjectCmdBoss, project, name, flag);
}

ICommand* TBCommands::QueryTBNewProjectFromTemplateCmd(const PMString& name, int16 flag, const PMString& second,
                                                       const PMString& third)
{
    InterfacePtr<ICommand> command(WorkspaceCommand(kTBNewProjectFromTemplateCmdBoss));
    InterfacePtr<IStringData> nameData(QueryData<IStringData>(command));
    InterfacePtr<IBoolData> flagData(QueryData<IBoolData>(command));
    // The command carries three strings, and an id stands for one interface on an object. The
    // first uses the default id of IStringData, so the second and third need ids of their own;
    // with a shared id a later Set would overwrite an earlier one.
    InterfacePtr<IStringData> secondData(command.get(), IID_ITBTEMPLATESECONDSTRINGDATA);
    InterfacePtr<IStringData> thirdData(command.get(), IID_ITBTEMPLATETHIRDSTRINGDATA);
    if (!nameData || !flagData || !secondData || !thirdData) return nullptr;
    nameData->Set(name);
    flagData->Set(flag);
    secondData->Set(second);
    thirdData->Set(third);
    return command.forget();
}

ICommand* TBCommands::QueryTBSynchroniseProjectCmd(UIDRef& project, ITBProject::eSynchronizeType type, int16 flag)
{
    InterfacePtr<ICommand> command(CreateCommand(kTBSynchroniseProjectCmdBoss, UIDList(project)));
    InterfacePtr<IIntData> typeData(QueryData<IIntData>(command));
    InterfacePtr<IBoolData> flagData(QueryData<IBoolData>(command));
    if (!typeData || !flagData) return nullptr;
    // The type is stored as a plain integer and the flag beside it in its own boolean, so the two
    // cannot be mixed up when the command reads them.
    typeData->Set(type);
    flagData->Set(flag);
    return command.forget();
}

ICommand* TBCommands::QueryTBPurgeDeletedCmd(UIDRef& project)
{
    return CreateCommand(kTBPurgeDeletedCmdBoss, UIDList(project)).forget();
}

ICommand* TBCommands::QueryTBSetTBPaginationOptionsCmd()
{
    // No item list and no data: the caller fills the options.
    return CmdUtils::CreateCommand(kTBSetTBPaginationOptionsCmdBoss);
}

ICommand* TBCommands::QueryCreateProjectStorageCmd(UIDRef& project, const PMString& text)
{
    // The flag is fixed at kFalse, so callers of this builder have no say in it. The text goes
    // where the save command has its name.
    return NameAndFlagCommand(kTBCreateProjectStorageCmdBoss, project, text, kFalse);
}

ICommand* TBCommands::QueryTBDSVNewBossCmd(const UIDRef& project, const PMString& name, int16 loadDefaults, int16 show)
{
    InterfacePtr<ICommand> command(CreateCommand(kTBDSVNewBossCmdBoss, UIDList(project)));
    InterfacePtr<IStringData> nameData(QueryData<IStringData>(command));
    InterfacePtr<IBoolData> defaults(QueryData<IBoolData>(command));
    // The command carries two booleans: the one for loading defaults has the default id, the one
    // for showing the view has this id. The query bypasses QueryData, so it needs its own guard
    // against a null command.
    InterfacePtr<IBoolData> showData(command ? InterfacePtr<IBoolData>(command.get(), IID_ITBSHOWNEWVIEWDATA)
                                             : InterfacePtr<IBoolData>());
    if (!nameData || !defaults || !showData) return nullptr;
    nameData->Set(name);
    defaults->Set(loadDefaults);
    showData->Set(show);
    return command.forget();
}

ICommand* TBCommands::QueryTBDSVDeleteBossCmd(UIDRef& view)
{
    return CreateCommand(kTBDSVDeleteBossCmdBoss, UIDList(view)).forget();
}

ICommand* TBCommands::QueryTBDSVSetSortOptionsCmd(ITBDSVSortOptions* options, int16 apply)
{
    // The options name the object to change and their values are not sent. A null pointer gives a
    // null command.
    return OptionsCommand(kTBDSVSetSortOptionsCmdBoss, options, apply);
}

ICommand* TBCommands::QueryTBDSVSetGroupOptionsCmd(ITBDSVGroupOptions* options, int16 apply)
{
    return OptionsCommand(kTBDSVSetGroupOptionsCmdBoss, options, apply);
}

ICommand* TBCommands::QueryTBDSVSetAdvancedFilterOptionsCmd(ITBDSVAdvancedFilterOptions* target,
                                                            const ITBDSVAdvancedFilterOptions* source, int16 apply)
{
    // Here the caller has the settings ready in source, unlike the sort and group builders, where
    // it fills the command afterwards. A null target gives null, but a null source is allowed.
    return SettingsCommand<ITBDSVAdvancedFilterOptions>(kTBDSVSetAdvancedFilterOptionsCmdBoss, target, source, &apply);
}

ICommand* TBCommands::QueryTBDSVCopyBossCmd(const UIDRef& source, const UIDRef& target)
{
    // A UIDList belongs to one database, here that of the source, and only the UID of the target
    // is added. Both views therefore have to be in the same database. The order matters too: the
    // view to copy from comes first, the one to copy to second.
    UIDList items(source);
    items.Append(target.GetUID());
    return CreateCommand(kTBDSVCopyBossCmdBoss, items).forget();
}

ICommand* TBCommands::QueryTBDSVFlushCacheCmd(ITBDSVCache* cache)
{
    // Tested before GetUIDRef reads the cache. The item of the command is the object that carries
    // the cache.
    if (!cache) return nullptr;
    return CreateCommand(kTBDSVFlushCacheCmdBoss, UIDList(::GetUIDRef(cache))).forget();
}

ICommand* TBCommands::QueryTBDSVUpdateCacheCmd(UIDRef& view, int16 value)
{
    // The value is stored as an integer and not as a boolean, so values other than 0 and 1 reach
    // the command unchanged.
    return ViewValueCommand(kTBDSVUpdateCacheCmdBoss, view, value);
}

ICommand* TBCommands::QueryTBDSVPopulateCmd(UIDRef& view)
{
    return CreateCommand(kTBDSVPopulateCmdBoss, UIDList(view)).forget();
}

ICommand* TBCommands::QueryTBDSVSetLockCmd(UIDRef& view, int16 value)
{
    return ViewValueCommand(kTBDSVSetLockCmdBoss, view, value);
}

ICommand* TBCommands::QueryTBDSVApplyFilterCmd(ITBDSVFilter* target, ITBDSVFilter* source, int16 apply)
{
    // The target supplies the item and the source the settings, so the two may be different filter
    // objects. The target keeps its present settings until the command is processed.
    return SettingsCommand<ITBDSVFilter>(kTBDSVApplyFilterCmdBoss, target, source, &apply);
}

ICommand* TBCommands::QueryTBDSVDeleteFilterCmd(ITBDSVFilterList* list, const PMString& name)
{
    // The filter is identified by its name alone, and the item is the object that carries the
    // list. The name is not looked up here, so a non-null command does not mean that such a filter
    // exists.
    InterfacePtr<ICommand> command(PartCommand(kTBDSVDeleteFilterCmdBoss, list));
    InterfacePtr<IStringData> nameData(QueryData<IStringData>(command));
    if (!nameData) return nullptr;
    nameData->Set(name);
    return command.forget();
}

ICommand* TBCommands::QueryTBDSVNewFilterCmd(ITBDSVFilterList* list, ITBDSVFilter* filter)
{
    // List and filter play different parts: the list gives the object to act on, the filter the
    // settings to copy. The null at the end means that no apply value is sent.
    return SettingsCommand<ITBDSVFilter>(kTBDSVNewFilterCmdBoss, list, filter, nullptr);
}

ICommand* TBCommands::QueryTBDSVUpdateFilterCmd(ITBDSVFilterList* list, ITBDSVFilter* filter)
{
    // Built like the command for a new filter, only with another class. Apart from the copied
    // settings nothing in the command says which filter is meant.
    return SettingsCommand<ITBDSVFilter>(kTBDSVUpdateFilterCmdBoss, list, filter, nullptr);
}

ICommand* TBCommands::QueryTBDSVSetPanelFileCmd(UIDRef& view, const IDFile& file)
{
    InterfacePtr<ICommand> command(CreateCommand(kTBDSVSetPanelFileCmdBoss, UIDList(view)));
    InterfacePtr<IFileData> data(QueryData<IFileData>(command));
    if (!data) return nullptr;
    data->Set(file);
    return command.forget();
}
ICommand* TBCommands::QueryTBSetDataFilterCreatorCmd(ITBDSVFilterCreator* target, ITBDSVFilterCreator* source)
{
    // The target gives the object and the source the content, with no apply value. A null target
    // gives null; a null source leaves the creator data as the command made it.
    return SettingsCommand<ITBDSVFilterCreator>(kTBSetDataFilterCreatorCmdBoss, target, source, nullptr);
}

// Without a list the command starts from the view's own columns, so processing it alone
// marks them changed without changing them.
ICommand* TBCommands::QueryTBDSVDirtyFieldViewListCmd(const UIDRef& view, ITBDSVFieldViewList* list)
{
    InterfacePtr<ICommand> command(CreateCommand(kTBDSVDirtyFieldViewListCmdBoss, UIDList(view)));
    InterfacePtr<ITBDSVFieldViewList> columns(QueryData<ITBDSVFieldViewList>(command));
    if (!columns) return nullptr;
    // The view's own columns are queried only when the caller gave no list, and this pointer keeps
    // them alive until Clone has finished. If the view has none, there is nothing to start from
    // and the result is null.
    InterfacePtr<ITBDSVFieldViewList> own(list ? InterfacePtr<ITBDSVFieldViewList>()
                                               : InterfacePtr<ITBDSVFieldViewList>(view, IID_ITBDSVFIELDVIEWLIST));
    if (!list && !own) return nullptr;
    columns->Clone(list ? list : own.get());
    return command.forget();
}

ICommand* TBCommands::QueryTBDSVAdoptFieldDefinitionsCmd(const UIDRef& view)
{
    return CreateCommand(kTBDSVAdoptFieldDefinitionsCmdBoss, UIDList(view)).forget();
}

// Host commands: page items, layout, text, import, links, tables and notes.

ICommand* TBCommands::QueryAddPageItemAdornmentCmd(const UIDRef& item, ClassID adornment)
{
    InterfacePtr<ICommand> command(CreateCommand(kAddPageItemAdornmentCmdBoss, UIDList(item)));
    InterfacePtr<IClassIDData> data(QueryData<IClassIDData>(command));
    if (!data) return nullptr;
    // The adornment is given as a class id, so no adornment object has to exist when the command
    // is built.
    data->Set(adornment);
    return command.forget();
}

ICommand* TBCommands::QueryInsertTextCmd(ITextModel* story, int32 position, WideString* text)
{
    InterfacePtr<ITextModelCmds> commands(QueryTextCommands(story));
    if (!commands) return nullptr;
    // The shared pointer takes over the raw text, so the caller has to pass an object made with
    // new and must not delete it afterwards. The text is freed when the last holder lets go of it.
    const boost::shared_ptr<WideString> shared(text);
    return commands->InsertCmd(position, shared, nullptr, kFalse);
}

ICommand* TBCommands::QueryApplyStyleCmd(ITextModel* story, int32 start, int32 second, UID style, ClassID styleClass)
{
    InterfacePtr<ITextModelCmds> commands(QueryTextCommands(story));
    if (!commands) return nullptr;
    // Both numbers go on as they were given. No end is worked out from them, as RangeCommand would
    // do, so the caller has to follow the meaning that ApplyStyleCmd gives its second argument.
    return commands->ApplyStyleCmd(start, second, style, styleClass, kTrue, kFalse, kTrue);
}

ICommand* TBCommands::QueryDeleteTextCmd(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<ITextModelCmds> commands(QueryTextCommands(story));
    if (!commands) return nullptr;
    // The host's text interface takes a start and a length, so the length goes through directly
    // and is not turned into an end.
    return commands->DeleteCmd(start, length);
}

ICommand* TBCommands::QueryReplaceCmd(ITextModel* story, int32 start, int32 length, WideString* text, int16 flag)
{
    InterfacePtr<ITextModelCmds> commands(QueryTextCommands(story));
    if (!commands) return nullptr;
    // As with inserted text, ownership of the raw text passes to the shared pointer here, and the
    // caller must not delete it.
    const boost::shared_ptr<WideString> shared(text);
    return commands->ReplaceCmd(start, length, shared, nullptr, flag);
}

ICommand* TBCommands::QueryReplaceCmd(ITextModel* story, boost::shared_ptr<WideString>& text, int32 start, int32 length)
{
    InterfacePtr<ITextModelCmds> commands(QueryTextCommands(story));
    if (!commands) return nullptr;
    // This form shares the caller's text instead of taking over a raw pointer, so the caller may
    // go on holding it. The last argument, which the form above leaves to its caller, is fixed at
    // kTrue.
    return commands->ReplaceCmd(start, length, text, nullptr, kTrue);
}

ICommand* TBCommands::QueryDeleteCmd(const UIDList& items)
{
    return CreateCommand(kDeleteCmdBoss, items).forget();
}

ICommand* TBCommands::QueryUngroupCmd(const UIDList& items)
{
    return CreateCommand(kUngroupCmdBoss, items).forget();
}

ICommand* TBCommands::QueryImportAndPlaceCmd(const UIDRef& parent, K2Vector<PMPoint>& points, const IDFile& file,
                                             const K2::UIFlags& uiFlags)
{
    // Only the file is converted here; the resource form does the rest, so a change made there
    // holds for files and resources alike.
    return static_cast<ITBCommands*>(this)->QueryImportAndPlaceResourceCmd(parent, points, FileToURI(file), uiFlags);
}

ICommand* TBCommands::QueryImportFileCmd(IDataBase* db, const IDFile& file, const K2::UIFlags& uiFlags, int16 flag1,
                                         int16 flag2, int16 flag3, UID uid)
{
    // The same split as above: the conversion happens here, and the resource form builds the
    // command with the flags and the UID in unchanged order.
    const URI uri(FileToURI(file));
    return static_cast<ITBCommands*>(this)->QueryImportResourceCmd(db, uri, uiFlags, flag1, flag2, flag3, uid);
}

ICommand* TBCommands::QueryImportResourceCmd(IDataBase* db, const URI& uri, const K2::UIFlags& uiFlags, int16 flag1,
                                             int16 flag2, int16 flag3, UID uid)
{
    // No item list is set, since there is no object to act on: the database that receives the
    // import is part of the data.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportResourceCmdBoss));
    InterfacePtr<IImportResourceCmdData> data(QueryData<IImportResourceCmdData>(command));
    if (!data) return nullptr;
    data->Set(db, uri, uiFlags, flag1, flag2, flag3, uid);
    return command.forget();
}

ICommand* TBCommands::QueryImportAndPlaceResourceCmd(const UIDRef& parent, K2Vector<PMPoint>& points, const URI& uri,
                                                     const K2::UIFlags& uiFlags)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportAndPlaceCmdBoss));
    InterfacePtr<IImportResourceCmdData> data(QueryData<IImportResourceCmdData>(command));
    InterfacePtr<IPlacePIData> place(QueryData<IPlacePIData>(command));
    if (!data || !place) return nullptr;
    // The database is taken from the parent, so the import and the placement refer to the same
    // document. The three flags and the UID, which the plain import leaves to its caller, are
    // fixed here.
    data->Set(parent.GetDataBase(), uri, uiFlags, kFalse, kFalse, kFalse, kInvalidUID);
    // The import data says what is read and the place data where it goes, so both have to be
    // present. The address of the caller's vector is passed, not a copy made here.
    place->Set(parent, &points, kFalse, kTrue, kFalse);
    return command.forget();
}

ICommand* TBCommands::QueryReplacePageItemCommand(const UIDRef& oldItem, const UIDRef& newItem, int16 flag)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kReplacePageItemCmdBoss));
    InterfacePtr<IReplacePageItemCmdData> data(QueryData<IReplacePageItemCmdData>(command));
    if (!data) return nullptr;
    // Only the old item's database is passed on, and the new item is reduced to its UID. Both
    // items therefore have to be in the same database; a UID from another one would name a
    // different object or none.
    data->Set(oldItem.GetDataBase(), oldItem.GetUID(), newItem.GetUID(), flag);
    return command.forget();
}

ICommand* TBCommands::QueryFitContentProportionallyCmd(const UIDRef& frame)
{
    return ProportionalFitCommand(frame, kFalse);
}

ICommand* TBCommands::QueryContentAwareFitCmd(const UIDRef& frame)
{
    return CreateCommand(kContentAwareFitCmdBoss, UIDList(frame)).forget();
}

ICommand* TBCommands::QueryFillContentProportionallyCmd(const UIDRef& frame)
{
    return ProportionalFitCommand(frame, kTrue);
}

ICommand* TBCommands::QueryAlignContentInFrameCmd(const UIDRef& frame, int32 alignment)
{
    InterfacePtr<ICommand> command(CreateCommand(kAlignContentInFrameCmdBoss, UIDList(frame)));
    InterfacePtr<IAlignContentData> data(QueryData<IAlignContentData>(command));
    if (!data) return nullptr;
    // The alignment is the caller's choice, while the point beside it is fixed at 0, 0.
    data->Set(alignment, PMPoint(0, 0));
    return command.forget();
}

ICommand* TBCommands::QueryFitContentToFrameCmd(const UIDRef& frame)
{
    return CreateCommand(kFitContentToFrameCmdBoss, UIDList(frame)).forget();
}

ICommand* TBCommands::QueryCenterContentInFrameCmd(const UIDRef& frame)
{
    return CreateCommand(kCenterContentInFrameCmdBoss, UIDList(frame)).forget();
}

ICommand* TBCommands::QueryCentreContentCmd(const UIDRef& frame)
{
    // A second name for the builder above. Handing on keeps the choice of command class in one
    // place.
    return static_cast<ITBCommands*>(this)->QueryCenterContentInFrameCmd(frame);
}

ICommand* TBCommands::QueryConvertItemToFrameCmd(const UIDList& items)
{
    return CreateCommand(kConvertItemToFrameCmdBoss, items).forget();
}

ICommand* TBCommands::QueryFitPageItemInWindowCmd(const UIDRef& item, IControlView* view)
{
    InterfacePtr<ICommand> command(CreateCommand(kFitPageItemInWindowCmdBoss, UIDList(item)));
    // The view goes in as a plain pointer under an id of its own, not through the item list, which
    // holds the page item. The view therefore has to exist still when the command is processed.
    InterfacePtr<IPointerData> data(command ? InterfacePtr<IPointerData>(command.get(), IID_IVIEWDATA)
                                            : InterfacePtr<IPointerData>());
    if (!data) return nullptr;
    data->Set(view);
    return command.forget();
}

ICommand* TBCommands::QueryGroupCmd(const UIDList& items)
{
    InterfacePtr<ICommand> command(CreateCommand(kGroupCmdBoss, items));
    InterfacePtr<IGroupCmdData> data(QueryData<IGroupCmdData>(command));
    if (!data) return nullptr;
    // The data takes a pointer, so it is given a heap copy, which does not depend on how long the
    // caller's list lives. The same items also form the command's item list.
    data->Set(new UIDList(items));
    return command.forget();
}

ICommand* TBCommands::QueryRemoveFromHierarchyCommand(const UIDList& items)
{
    return CreateCommand(kRemoveFromHierarchyCmdBoss, items).forget();
}

ICommand* TBCommands::QueryChangeToILGCommand(const UIDRef& item, ITextModel* story, int32 position)
{
    InterfacePtr<ICommand> command(CreateCommand(kChangeILGCmdBoss, UIDList(::GetUIDRef(story))));
    InterfacePtr<IRangeData> range(QueryData<IRangeData>(command));
    // The underscore is there because inline is a C++ keyword.
    InterfacePtr<IUIDData> inline_(QueryData<IUIDData>(command));
    if (!range || !inline_) return nullptr;
    // Start and end are equal, so the range is an insertion point and covers no characters:
    // position 7 gives 7 to 7. The story is the command's item, while the page item travels in the
    // UID data.
    range->Set(position, position, 0);
    inline_->Set(item);
    return command.forget();
}

ICommand* TBCommands::QueryBringToFrontCmd(const UIDRef& item)
{
    return CreateCommand(kBringToFrontCmdBoss, UIDList(item)).forget();
}

ICommand* TBCommands::QueryBringForwardCmd(const UIDRef& item)
{
    return CreateCommand(kBringForwardCmdBoss, UIDList(item)).forget();
}

ICommand* TBCommands::QuerySendToBackCmd(const UIDRef& item)
{
    return CreateCommand(kSendToBackCmdBoss, UIDList(item)).forget();
}

ICommand* TBCommands::QuerySendBackwardCmd(const UIDRef& item)
{
    return CreateCommand(kSendBackwardCmdBoss, UIDList(item)).forget();
}

ICommand* TBCommands::QueryFitFrameToContentCmd(const UIDRef& frame)
{
    return CreateCommand(kFitFrameToContentCmdBoss, UIDList(frame)).forget();
}

ICommand* TBCommands::QueryChangeNumberOfColumnsCmd(int32 columns, const UIDRef& frame, int16)
{
    InterfacePtr<ICommand> command(CreateCommand(kChangeNumOfColumnsCmdBoss, UIDList(frame)));
    InterfacePtr<ITextColumns> data(QueryData<ITextColumns>(command));
    if (!data) return nullptr;
    // The number is passed on without a check, so the caller has to keep it within what a text
    // frame allows.
    data->SetNumberOfColumns(columns);
    return command.forget();
}

ICommand* TBCommands::QueryPlaceItemInFrameCmd(const UIDRef& frame, K2Vector<PMPoint>* points, int16 flag)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPlaceItemInFrameCmdBoss));
    InterfacePtr<IPlacePIData> place(QueryData<IPlacePIData>(command));
    if (!place) return nullptr;
    // The frame takes the argument that holds the parent in QueryImportAndPlaceResourceCmd, and
    // the command's item list is left as created.
    place->Set(frame, points, flag, kTrue);
    return command.forget();
}

ICommand* TBCommands::QueryRestoreLinkCmd(const UIDRef& link, const NameInfo& nameInfo, const PMString& text,
                                          uint32 number, IDataLink::StateType state)
{
    // The link is opened before a command is created, because its resource is part of the data. A
    // reference without a link interface gives null with nothing to release.
    InterfacePtr<ILink> linkData(link, IID_ILINK);
    if (!linkData) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kRestoreLinkCmdBoss));
    InterfacePtr<IRestoreLinkCmdData> data(QueryData<IRestoreLinkCmdData>(command));
    if (!data) return nullptr;
    // The link's resource: restoring it restores every link placed from it.
    data->Set(link.GetDataBase(), linkData->GetResource(), new NameInfo(nameInfo), new PMString(text), number, state,
              0);
    return command.forget();
}

ICommand* TBCommands::QueryDeleteUIDsCommand(const UIDList& items)
{
    return CreateCommand(kDeleteUIDsCmdBoss, items).forget();
}

ICommand* TBCommands::QueryResizeColumnCmd(const UIDRef& table, const PMReal& width, int32 first, int32 second)
{
    // A table without a UID gives an empty command, so the queries below return null and the
    // builder ends at its single test.
    InterfacePtr<ICommand> command(CreateCommandForValidItem(kResizeColumnCmdBoss, table));
    InterfacePtr<IRealNumberData> newWidth(QueryData<IRealNumberData>(command));
    InterfacePtr<ITwoIntData> columns(QueryData<ITwoIntData>(command));
    if (!newWidth || !columns) return nullptr;
    newWidth->Set(width);
    // The two numbers go in as a pair and in the order given, and the width has its own
    // real-number data beside them.
    columns->Set(first, second);
    return command.forget();
}

ICommand* TBCommands::QueryInsertRowCommand(ITableModel* table, int32 row, const PMReal& height,
                                            Tables::EContinuation continuation)
{
    InterfacePtr<ICommand> command(CreateCommand(kInsertRowsCmdBoss, UIDList(::GetUIDRef(table))));
    InterfacePtr<ITwoIntData> rows(QueryData<ITwoIntData>(command));
    InterfacePtr<IRealNumberData> rowHeight(QueryData<IRealNumberData>(command));
    // The continuation value sits under its own id, not the default one of IIntData, so it is
    // queried by name here.
    InterfacePtr<IIntData> continued(command, IID_IINSERTCONTINUATIONDATA);
    if (!rows || !rowHeight || !continued) return nullptr;
    // The pair is the row and a count, and the count is fixed at 1: row 4 gives 4 and 1. One
    // command inserts one row, so several rows take several commands.
    rows->Set(row, 1);
    rowHeight->Set(height);
    continued->Set(continuation);
    return command.forget();
}

ICommand* TBCommands::QueryAddToHierarchyCommand(const UIDList& items, UID parent)
{
    InterfacePtr<ICommand> command(CreateCommand(kAddToHierarchyCmdBoss, items));
    InterfacePtr<IHierarchyCmdData> data(QueryData<IHierarchyCmdData>(command));
    if (!data) return nullptr;
    // The parent comes as a bare UID and is read in the items' database, so the parent and the
    // items have to be in the same one.
    UIDList parents(items.GetDataBase());
    K2Vector<int32> indexes;
    // The data takes one parent and one index for each item, so the single parent is repeated.
    // Three items give the parent three times and the indexes -1, -1, -1; an empty list gives two
    // empty lists. Both have to stay as long as the item list.
    for (int32 i = 0; i < items.Length(); ++i) {
        parents.Append(parent);
        indexes.push_back(-1);
    }
    data->Set(parents, indexes);
    return command.forget();
}

ICommand* TBCommands::QueryCreateNoteCmd(ITextModel* story, int32 position, int16 flag)
{
    const UIDRef storyRef(::GetUIDRef(story));
    InterfacePtr<ICommand> command(CreateCommand(kCreateNoteCmdBoss, UIDList(storyRef)));
    InterfacePtr<IIntData> where(QueryData<IIntData>(command));
    InterfacePtr<IBoolData> option(QueryData<IBoolData>(command));
    InterfacePtr<INoteData> note(QueryData<INoteData>(command));
    if (!where || !option || !note) return nullptr;
    where->Set(position);
    option->Set(flag);
    // The note's content is set on the command's own data, so the text is fixed here and the
    // caller chooses only the position and the flag.
    note->SetText(WideString("Debug"), kFalse);
    note->SetCollapsed(kTrue);
    return command.forget();
}

ICommand* TBCommands::QueryDeletePageItemCmd(const UIDList& items)
{
    // QueryDeleteCmd and QueryDeleteUIDsCommand take the same kind of list but make commands of
    // other classes, so the caller has to choose the one that suits its items.
    return CreateCommand(kDeletePageItemCmdBoss, items).forget();
}
