#include "TBCommands.h"

#include "ITBDebugUtils.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBPreferences.h"
#include "ITBRecordList.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBSetPageItemErrorCmdData.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBCommands, kTBCommandsImpl)

namespace {

// A new command of `cls` whose item list is `items`; null when the class makes none.
InterfacePtr<ICommand> CreateCommand(ClassID cls, const UIDList& items)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    if (command) command->SetItemList(items);
    return command;
}

// The same for a builder that refuses objects without a UID, before asking the host.
InterfacePtr<ICommand> CreateCommandForValidItem(ClassID cls, const UIDRef& item)
{
    if (item.GetUID() == kInvalidUID) return InterfacePtr<ICommand>();
    return CreateCommand(cls, UIDList(item));
}

// A half-built command is released here, not handed on.
template <class I>
InterfacePtr<I> QueryData(const InterfacePtr<ICommand>& command)
{
    return command ? InterfacePtr<I>(command.get(), I::kDefaultIID) : InterfacePtr<I>();
}

ICommand* PlacedCountCommand(ClassID cls, const UIDRef& item, ITBProject* project, ITBRecord* record, ITBField* field,
                             const PMString* text)
{
    InterfacePtr<ICommand> command(CreateCommand(cls, UIDList(item)));
    InterfacePtr<ITBPlacedCountCmdData> data(QueryData<ITBPlacedCountCmdData>(command));
    if (!data) return nullptr;
    data->Add(project, record, field, text);
    return command.forget();
}

ICommand* RangeCommand(ClassID cls, const UIDRef& story, int32 start, int32 length)
{
    InterfacePtr<ICommand> command(CreateCommand(cls, UIDList(story)));
    InterfacePtr<IRangeData> range(QueryData<IRangeData>(command));
    if (!range) return nullptr;
    range->Set(start, start + length, 0);
    return command.forget();
}

IWorkspace* QuerySessionWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

// "<unexpected error text> (<code>)", never translated again.
PMString UnexpectedErrorText(ErrorCode code)
{
    PMString text("0x53500kTBUnexpectedErrorStringKey");
    text.Translate();
    text.Append(" (");
    text.AppendNumber(static_cast<int32>(code));
    text.Append(")");
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

ErrorCode TBCommands::ProcessCommand(ICommand* command)
{
    const ErrorCode leftOver = ErrorUtils::PMGetGlobalErrorCode();
    if (leftOver != kSuccess) {
        // Whoever failed before did not clean up; the host would refuse to run anything.
        if (Utils<ITBDebugUtils> log; log)
            log->SuperLog("ASSERT - global error code is not success (%ld)\r\n", static_cast<long>(leftOver));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    if (!command) return kFailure;
    return CmdUtils::ProcessCommand(command);
}

ErrorCode TBCommands::ProcessCommand(ICommand* command, int16 showAlert, PMString* errorText)
{
    const ErrorCode result = static_cast<ITBCommands*>(this)->ProcessCommand(command);
    if (result == kSuccess) return result;
    if (result == kCancel || result == kTBSilentErr) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    PMString text = ErrorUtils::PMGetGlobalErrorString();
    if (text.IsEmpty()) text = ErrorUtils::PMGetErrorString(result);
    if (text.IsEmpty()) text = UnexpectedErrorText(result);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (showAlert) CAlert::ErrorAlert(text);
    if (errorText) *errorText = text;
    return result;
}

// Records, placed counts and auto-pickup data.

ICommand* TBCommands::QueryTBSetRecordsFlagsCmd(ITBProject* project, TBRefCountedList<ITBRecord>& records,
                                                const int16& flags)
{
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
    wanted->Clone(current);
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
    return static_cast<ITBCommands*>(this)->QueryTBSetPageItemDataCmd(item, projectName, recordKey, fieldName,
                                                                      PMString(), spiderImport);
}

ICommand* TBCommands::QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& projectName,
                                                const PMString& recordKey, const PMString& fieldName,
                                                const PMString& command, int16 spiderImport)
{
    InterfacePtr<ICommand> created(CreateCommand(kTBSetPageItemDataCmdBoss, UIDList(item)));
    InterfacePtr<ITBSetPageItemDataCmdData> data(QueryData<ITBSetPageItemDataCmdData>(created));
    if (!data) return nullptr;
    data->Set(projectName, recordKey, fieldName, command, spiderImport);
    return created.forget();
}

ICommand* TBCommands::QueryTBSetPageItemProjectNameCmd(const UIDRef& item, const PMString& projectName)
{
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

// Builders whose commands belong to subsystems not in this build answer null.

ICommand* TBCommands::QueryTBSetTagsViewingPrefsCmd(ITBDisplayTagsData::eDisplayOptions, const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBFinaliseSelectionCmd(ITBTableController*)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBNewProjectCmd(const PMString&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBCloseProjectCmd(UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBLoadProjectCmd(const PMString&, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBLoadProjectCmd(UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBSaveProjectCmd(UIDRef&, const PMString&, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBNewProjectFromTemplateCmd(const PMString&, int16, const PMString&, const PMString&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBSynchroniseProjectCmd(UIDRef&, ITBProject::eSynchronizeType, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBPurgeDeletedCmd(UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBSetTBPaginationOptionsCmd()
{
    return nullptr;
}
ICommand* TBCommands::QueryCreateProjectStorageCmd(UIDRef&, const PMString&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVNewBossCmd(const UIDRef&, const PMString&, int16, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVDeleteBossCmd(UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVSetSortOptionsCmd(ITBDSVSortOptions*, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVSetGroupOptionsCmd(ITBDSVGroupOptions*, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVSetAdvancedFilterOptionsCmd(ITBDSVAdvancedFilterOptions*,
                                                            const ITBDSVAdvancedFilterOptions*, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVCopyBossCmd(const UIDRef&, const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVFlushCacheCmd(ITBDSVCache*)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVUpdateCacheCmd(UIDRef&, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVPopulateCmd(UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVSetLockCmd(UIDRef&, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVApplyFilterCmd(ITBDSVFilter*, ITBDSVFilter*, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVDeleteFilterCmd(ITBDSVFilterList*, const PMString&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVNewFilterCmd(ITBDSVFilterList*, ITBDSVFilter*)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVUpdateFilterCmd(ITBDSVFilterList*, ITBDSVFilter*)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVSetPanelFileCmd(UIDRef&, const IDFile&)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBSetDataFilterCreatorCmd(ITBDSVFilterCreator*, ITBDSVFilterCreator*)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVDirtyFieldViewListCmd(const UIDRef&, ITBDSVFieldViewList*)
{
    return nullptr;
}
ICommand* TBCommands::QueryTBDSVAdoptFieldDefinitionsCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryAddPageItemAdornmentCmd(const UIDRef&, ClassID)
{
    return nullptr;
}
ICommand* TBCommands::QueryInsertTextCmd(ITextModel*, int32, WideString*)
{
    return nullptr;
}
ICommand* TBCommands::QueryApplyStyleCmd(ITextModel*, int32, int32, UID, ClassID)
{
    return nullptr;
}
ICommand* TBCommands::QueryDeleteTextCmd(ITextModel*, int32, int32)
{
    return nullptr;
}
ICommand* TBCommands::QueryReplaceCmd(ITextModel*, int32, int32, WideString*, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryReplaceCmd(ITextModel*, boost::shared_ptr<WideString>&, int32, int32)
{
    return nullptr;
}
ICommand* TBCommands::QueryDeleteCmd(const UIDList&)
{
    return nullptr;
}
ICommand* TBCommands::QueryUngroupCmd(const UIDList&)
{
    return nullptr;
}
ICommand* TBCommands::QueryImportAndPlaceCmd(const UIDRef&, K2Vector<PMPoint>&, const IDFile&, const K2::UIFlags&)
{
    return nullptr;
}
ICommand* TBCommands::QueryImportFileCmd(IDataBase*, const IDFile&, const K2::UIFlags&, int16, int16, int16, UID)
{
    return nullptr;
}
ICommand* TBCommands::QueryImportResourceCmd(IDataBase*, const URI&, const K2::UIFlags&, int16, int16, int16, UID)
{
    return nullptr;
}
ICommand* TBCommands::QueryImportAndPlaceResourceCmd(const UIDRef&, K2Vector<PMPoint>&, const URI&, const K2::UIFlags&)
{
    return nullptr;
}
ICommand* TBCommands::QueryReplacePageItemCommand(const UIDRef&, const UIDRef&, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryFitContentProportionallyCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryContentAwareFitCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryFillContentProportionallyCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryAlignContentInFrameCmd(const UIDRef&, int32)
{
    return nullptr;
}
ICommand* TBCommands::QueryFitContentToFrameCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryCenterContentInFrameCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryCentreContentCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryConvertItemToFrameCmd(const UIDList&)
{
    return nullptr;
}
ICommand* TBCommands::QueryFitPageItemInWindowCmd(const UIDRef&, IControlView*)
{
    return nullptr;
}
ICommand* TBCommands::QueryGroupCmd(const UIDList&)
{
    return nullptr;
}
ICommand* TBCommands::QueryRemoveFromHierarchyCommand(const UIDList&)
{
    return nullptr;
}
ICommand* TBCommands::QueryChangeToILGCommand(const UIDRef&, ITextModel*, int32)
{
    return nullptr;
}
ICommand* TBCommands::QueryBringToFrontCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryBringForwardCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QuerySendToBackCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QuerySendBackwardCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryFitFrameToContentCmd(const UIDRef&)
{
    return nullptr;
}
ICommand* TBCommands::QueryChangeNumberOfColumnsCmd(int32, const UIDRef&, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryPlaceItemInFrameCmd(const UIDRef&, K2Vector<PMPoint>*, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryRestoreLinkCmd(const UIDRef&, const NameInfo&, const PMString&, uint32, IDataLink::StateType)
{
    return nullptr;
}
ICommand* TBCommands::QueryDeleteUIDsCommand(const UIDList&)
{
    return nullptr;
}
ICommand* TBCommands::QueryResizeColumnCmd(const UIDRef&, const PMReal&, int32, int32)
{
    return nullptr;
}
ICommand* TBCommands::QueryInsertRowCommand(ITableModel*, int32, const PMReal&, Tables::EContinuation)
{
    return nullptr;
}
ICommand* TBCommands::QueryAddToHierarchyCommand(const UIDList&, UID)
{
    return nullptr;
}
ICommand* TBCommands::QueryCreateNoteCmd(ITextModel*, int32, int16)
{
    return nullptr;
}
ICommand* TBCommands::QueryDeletePageItemCmd(const UIDList&)
{
    return nullptr;
}
