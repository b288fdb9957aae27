/*
 * Builds commands and runs them, so that callers change projects, views, page items, stories and
 * tables through command objects. A caller takes an ICommand from one of the Query methods, tests
 * it for null, hands it to ProcessCommand and reads the ErrorCode. A pointer that is not null does
 * not promise success, because some commands fail only when processed. The class declares no data
 * members, so what a command needs must travel in the builder's arguments.
 */
#pragma once
// The command factory (see ITBCommands). The data source and view commands whose subsystems
// are not in this build are declared with their data and fail when processed. The builders
// whose arguments are interfaces of those subsystems still answer null: view sort, group and
// advanced-filter options, filters and filter lists (apply, delete, new, update), the filter
// creator, field view lists (dirty) and table controllers (finalise selection).

#include "ITBCommands.h"
#include "objectmodel/CPMUnknown.h"

// CPMUnknown supplies the reference counting and boss access of the plug-in object model, which
// leaves only the ITBCommands methods to write here. Since they are marked override, a signature
// changed in the interface but not here stops the build instead of quietly adding a second method.
// By the SDK's naming convention a Query method returns a pointer with a reference that the caller
// must release, usually by holding it in an InterfacePtr.
class TBCommands : public CPMUnknown<ITBCommands> {
public:
    explicit TBCommands(IPMUnknown* boss) : CPMUnknown<ITBCommands>(boss) {}

    // Both overloads have to stay declared here: a class that declares just one of them hides the
    // other from calls made through the TBCommands type.
    ErrorCode ProcessCommand(ICommand* command) override;
    ErrorCode ProcessCommand(ICommand* command, int16 showAlert, PMString* errorText) override;

    ICommand* QueryTBSetTagsViewingPrefsCmd(ITBDisplayTagsData::eDisplayOptions option, const UIDRef& target) override;
    ICommand* QueryTBFinaliseSelectionCmd(ITBTableController* controller) override;
    // One flags value goes with the whole list, so records that need different flags need separate
    // commands. The list is a non-const reference and must be a named object, not a temporary.
    ICommand* QueryTBSetRecordsFlagsCmd(ITBProject* project, TBRefCountedList<ITBRecord>& records,
                                        const int16& flags) override;
    ICommand* QueryTBIncrementPlacedCountCmd(const UIDRef& item) override;
    // The longer form also names the project, record and field and takes the text by pointer, so
    // the text may be absent. Decrementing has no item-only counterpart; it always takes these
    // five arguments.
    ICommand* QueryTBIncrementPlacedCountCmd(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                             ITBField* field, const PMString* text) override;
    ICommand* QueryTBDecrementPlacedCountCmd(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                             ITBField* field, const PMString* text) override;
    ICommand* QueryTBNewProjectCmd(const PMString& name) override;
    ICommand* QueryTBCloseProjectCmd(UIDRef& project) override;
    ICommand* QueryTBLoadProjectCmd(const PMString& name, int16 flag) override;
    // The argument count picks the overload: a name with a flag, or a project reference alone.
    // UIDRef is taken here by non-const reference, so the result of a call such as GetUIDRef
    // cannot be passed directly; store it in a variable first.
    ICommand* QueryTBLoadProjectCmd(UIDRef& project) override;
    ICommand* QueryTBSaveProjectCmd(UIDRef& project, const PMString& name, int16 flag) override;
    ICommand* QueryTBNewProjectFromTemplateCmd(const PMString& name, int16 flag, const PMString& second,
                                               const PMString& third) override;
    ICommand* QueryTBSynchroniseProjectCmd(UIDRef& project, ITBProject::eSynchronizeType type, int16 flag) override;
    ICommand* QueryTBPurgeDeletedCmd(UIDRef& project) override;
    ICommand* QueryTBSetTBPaginationOptionsCmd() override;
    ICommand* QueryCreateProjectStorageCmd(UIDRef& project, const PMString& text) override;
    ICommand* QueryTBDSVNewBossCmd(const UIDRef& project, const PMString& name, int16 loadDefaults,
                                   int16 show) override;
    ICommand* QueryTBDSVDeleteBossCmd(UIDRef& view) override;
    ICommand* QueryTBDSVSetSortOptionsCmd(ITBDSVSortOptions* options, int16 apply) override;
    ICommand* QueryTBDSVSetGroupOptionsCmd(ITBDSVGroupOptions* options, int16 apply) override;
    // The target comes first and the source second, and const on the source keeps the command from
    // changing it through that pointer.
    ICommand* QueryTBDSVSetAdvancedFilterOptionsCmd(ITBDSVAdvancedFilterOptions* target,
                                                    const ITBDSVAdvancedFilterOptions* source, int16 apply) override;
    // The source comes first here, the reverse of the filter and filter creator builders, which
    // take the target first. Both arguments have the same type, so a swapped call compiles and
    // copies the wrong way.
    ICommand* QueryTBDSVCopyBossCmd(const UIDRef& source, const UIDRef& target) override;
    ICommand* QueryTBDSVFlushCacheCmd(ITBDSVCache* cache) override;
    ICommand* QueryTBDSVUpdateCacheCmd(UIDRef& view, int16 value) override;
    ICommand* QueryTBDSVPopulateCmd(UIDRef& view) override;
    ICommand* QueryTBDSVSetLockCmd(UIDRef& view, int16 value) override;
    ICommand* QueryTBDSVApplyFilterCmd(ITBDSVFilter* target, ITBDSVFilter* source, int16 apply) override;
    ICommand* QueryTBDSVDeleteFilterCmd(ITBDSVFilterList* filters, const PMString& name) override;
    ICommand* QueryTBDSVNewFilterCmd(ITBDSVFilterList* filters, ITBDSVFilter* filter) override;
    ICommand* QueryTBDSVUpdateFilterCmd(ITBDSVFilterList* filters, ITBDSVFilter* filter) override;
    ICommand* QueryTBDSVSetPanelFileCmd(UIDRef& view, const IDFile& file) override;
    ICommand* QueryTBSetAutoPickupDataCmd(UIDRef& item) override;
    ICommand* QueryTBSetDataFilterCreatorCmd(ITBDSVFilterCreator* target, ITBDSVFilterCreator* source) override;
    ICommand* QueryTBDSVDirtyFieldViewListCmd(const UIDRef& view, ITBDSVFieldViewList* list) override;
    ICommand* QueryTBDSVAdoptFieldDefinitionsCmd(const UIDRef& view) override;
    ICommand* QueryTBSetPreferencesCmd(int16 notify) override;
    ICommand* QueryTBDeleteFieldMarkerCmd(const UIDRef& story, int32 start, int32 length) override;
    ICommand* QueryTBCleanupStoryCmd(const UIDRef& story) override;
    // The range is a start and a length, not a start and an end: start 20 with length 5 covers
    // positions 20 to 24. Giving both of them default values would make the one-argument call
    // ambiguous.
    ICommand* QueryTBCleanupStoryCmd(const UIDRef& story, int32 start, int32 length) override;
    ICommand* QueryTBPlaceFieldCmd(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record,
                                   ITBField* field, ITBPlaceFieldCmdData::ePlacedFlag placed) override;
    ICommand* QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& projectName, const PMString& recordKey,
                                        const PMString& fieldName, int16 spiderImport) override;
    ICommand* QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& projectName, const PMString& recordKey,
                                        const PMString& fieldName, const PMString& command,
                                        int16 spiderImport) override;
    ICommand* QueryTBSetPageItemProjectNameCmd(const UIDRef& item, const PMString& projectName) override;
    // The three forms differ by argument count: three here, five or six above. This one takes the
    // field name straight after the item and no project or record, so dropping arguments from a
    // longer call shifts the meaning of each string without a type error.
    ICommand* QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& fieldName,
                                        const PMString& command) override;
    ICommand* QueryClearPageItemDataCmd(const UIDRef& item) override;
    ICommand* QueryAddPageItemAdornmentCmd(const UIDRef& item, ClassID adornment) override;
    ICommand* QueryInsertTextCmd(ITextModel* story, int32 position, WideString* text) override;
    // The second integer is not named a length, unlike in the delete and replace builders, so do
    // not carry a start and length pair over without checking. The style is a bare UID, which
    // identifies an object only within one database.
    ICommand* QueryApplyStyleCmd(ITextModel* story, int32 start, int32 second, UID style, ClassID styleClass) override;
    ICommand* QueryDeleteTextCmd(ITextModel* story, int32 start, int32 length) override;
    ICommand* QueryReplaceCmd(ITextModel* story, int32 start, int32 length, WideString* text, int16 flag) override;
    // The text comes before the range here and after it in the overload above. The shared pointer
    // is a non-const reference, so the caller needs a named one; a freshly made temporary does not
    // bind.
    ICommand* QueryReplaceCmd(ITextModel* story, boost::shared_ptr<WideString>& text, int32 start,
                              int32 length) override;
    ICommand* QueryDeleteCmd(const UIDList& items) override;
    ICommand* QueryUngroupCmd(const UIDList& items) override;
    ICommand* QueryImportAndPlaceCmd(const UIDRef& parent, K2Vector<PMPoint>& points, const IDFile& file,
                                     const K2::UIFlags& uiFlags) override;
    // The database is passed separately because a bare UID does not say which one it belongs to.
    // The three flags are neighbours of one type, so the compiler does not notice if they change
    // places.
    ICommand* QueryImportFileCmd(IDataBase* db, const IDFile& file, const K2::UIFlags& uiFlags, int16 flag1,
                                 int16 flag2, int16 flag3, UID uid) override;
    ICommand* QueryImportResourceCmd(IDataBase* db, const URI& uri, const K2::UIFlags& uiFlags, int16 flag1,
                                     int16 flag2, int16 flag3, UID uid) override;
    ICommand* QueryImportAndPlaceResourceCmd(const UIDRef& parent, K2Vector<PMPoint>& points, const URI& uri,
                                             const K2::UIFlags& uiFlags) override;
    ICommand* QueryReplacePageItemCommand(const UIDRef& oldItem, const UIDRef& newItem, int16 flag) override;
    ICommand* QueryFitContentProportionallyCmd(const UIDRef& frame) override;
    ICommand* QueryContentAwareFitCmd(const UIDRef& frame) override;
    ICommand* QueryFillContentProportionallyCmd(const UIDRef& frame) override;
    ICommand* QueryAlignContentInFrameCmd(const UIDRef& frame, int32 alignment) override;
    ICommand* QueryFitContentToFrameCmd(const UIDRef& frame) override;
    ICommand* QueryCenterContentInFrameCmd(const UIDRef& frame) override;
    // This is a separate entry from the similarly spelled one above, with the same parameters.
    // Callers of one do not reach the other, so a change to either must be considered for both.
    ICommand* QueryCentreContentCmd(const UIDRef& frame) override;
    ICommand* QueryTBPreDeletePageItemCmd(const UIDList& items) override;
    ICommand* QueryConvertItemToFrameCmd(const UIDList& items) override;
    ICommand* QueryTBSetPageItemErrorCmd(const UIDRef& item, ITBPageItemData::eErrorFlag error) override;
    ICommand* QueryFitPageItemInWindowCmd(const UIDRef& item, IControlView* view) override;
    ICommand* QueryGroupCmd(const UIDList& items) override;
    ICommand* QueryRemoveFromHierarchyCommand(const UIDList& items) override;
    ICommand* QueryChangeToILGCommand(const UIDRef& item, ITextModel* story, int32 position) override;
    ICommand* QueryBringToFrontCmd(const UIDRef& item) override;
    ICommand* QueryBringForwardCmd(const UIDRef& item) override;
    ICommand* QuerySendToBackCmd(const UIDRef& item) override;
    ICommand* QuerySendBackwardCmd(const UIDRef& item) override;
    ICommand* QueryFitFrameToContentCmd(const UIDRef& frame) override;
    ICommand* QueryChangeNumberOfColumnsCmd(int32 columns, const UIDRef& frame, int16 flag) override;
    ICommand* QueryPlaceItemInFrameCmd(const UIDRef& frame, K2Vector<PMPoint>* points, int16 flag) override;
    ICommand* QueryRestoreLinkCmd(const UIDRef& link, const NameInfo& nameInfo, const PMString& text, uint32 number,
                                  IDataLink::StateType state) override;
    ICommand* QueryDeleteUIDsCommand(const UIDList& items) override;
    ICommand* QueryTBDiscardHistoryCmd(const UIDRef& document) override;
    ICommand* QueryResizeColumnCmd(const UIDRef& table, const PMReal& width, int32 first, int32 second) override;
    ICommand* QueryInsertRowCommand(ITableModel* table, int32 row, const PMReal& height,
                                    Tables::EContinuation continuation) override;
    // Takes a range of rows, where the insert builder above takes one row index. A RowRange is a
    // start and a count, so RowRange(3, 2) means rows 3 and 4.
    ICommand* QueryTBPostInsertRowsCmd(const UIDRef& table, const RowRange& rows, Tables::ERelativePosition position,
                                       const PMReal& height) override;
    ICommand* QueryTBSetTablePopulationDataCmd(const UIDRef& table) override;
    ICommand* QueryTBSetRulesDocDataCmd(const UIDRef& document) override;
    // The parent is a bare UID, so it has meaning only together with a database, and the item list
    // is the one argument that carries one. Items and parent therefore have to belong to the same
    // document.
    ICommand* QueryAddToHierarchyCommand(const UIDList& items, UID parent) override;
    ICommand* QueryCreateNoteCmd(ITextModel* story, int32 position, int16 flag) override;
    ICommand* QueryDeletePageItemCmd(const UIDList& items) override;
};
