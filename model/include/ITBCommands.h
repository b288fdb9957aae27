/*
 * Splits a change into two calls: a Query... method packs its arguments into a command, and
 * ProcessCommand runs it. Between the two the caller holds the command and sets what the builder
 * leaves open: its name, its undoability or, for preferences, the new values. A null answer has to
 * end the chain there. After processing, the caller still has its one reference to release, which
 * an InterfacePtr does by itself. The calls share no data here; what links one to the next is the
 * host's global error code.
 */
#pragma once
// The command factory: every change the system makes to a document, the workspace or a
// data source view is a host command, built here already filled and processed here so
// that failures are reported one way everywhere. Stateless; on the utility boss, where
// the user-interface plug-in reaches it too.
//
// Every Query... answers a new command with one reference for the caller, or null when
// the command or one of the data interfaces it fills cannot be made. Builders never
// process a command and never set its undoability or name. A "flag" is an int16.

#include "ITBDisplayTagsData.h"
#include "ITBPageItemData.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProject.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/TableTypes.h"
#include "base/UID.h"
#include "base/UIFlags.h"
#include "links/IDataLink.h"
#include "objectmodel/IPMUnknown.h"

#include <boost/shared_ptr.hpp>

// Names are enough for types passed by pointer or reference. ITBProject, ITBDisplayTagsData,
// ITBPageItemData and ITBPlaceFieldCmdData need their full headers above because their nested
// enums appear in the signatures, and C++ cannot name a nested enum of an incomplete class.
class ICommand;
class IControlView;
class IDataBase;
class IDFile;
class ITableModel;
class ITBDSVAdvancedFilterOptions;
class ITBDSVCache;
class ITBDSVFieldViewList;
class ITBDSVFilter;
class ITBDSVFilterCreator;
class ITBDSVFilterList;
class ITBDSVGroupOptions;
class ITBDSVSortOptions;
class ITBField;
class ITBRecord;
class ITBTableController;
class ITextModel;
class NameInfo;
class PMString;
class URI;
class WideString;

// The virtual table follows these declarations, and both plug-ins call through it. Adding,
// removing or moving a method therefore means rebuilding both; a plug-in built against the old
// order would call the wrong slot without any build error.
class ITBCommands : public IPMUnknown {
public:
    // Lets Utils<ITBCommands>() and InterfacePtr find the interface without the caller spelling
    // out the ID.
    static constexpr PMIID kDefaultIID = IID_ITBCOMMANDS;

    // Processes `command` through the host and answers the host's error code unchanged.
    // An error code an earlier step left behind is cleared first (and logged).
    virtual ErrorCode ProcessCommand(ICommand* command) = 0;
    // The same, reporting a failure: the message is the command's own, else the one
    // registered for the code, else a generic one with the code, translated. It is shown in
    // an error alert when `showAlert` is set and copied to `errorText` when given. The
    // global error code is 0 afterwards. Cancel (2) and the silent code report nothing.
    virtual ErrorCode ProcessCommand(ICommand* command, int16 showAlert, PMString* errorText) = 0;

    virtual ICommand* QueryTBSetTagsViewingPrefsCmd(ITBDisplayTagsData::eDisplayOptions option,
                                                    const UIDRef& target) = 0;
    virtual ICommand* QueryTBFinaliseSelectionCmd(ITBTableController* controller) = 0;
    virtual ICommand* QueryTBSetRecordsFlagsCmd(ITBProject* project, TBRefCountedList<ITBRecord>& records,
                                                const int16& flags) = 0;
    virtual ICommand* QueryTBIncrementPlacedCountCmd(const UIDRef& item) = 0;
    // Besides the item, this form receives the project, record, field and text that the count
    // concerns. The decrement below exists only in this long form, so a caller that must later
    // count down needs those values at hand even if it counted up by item alone.
    virtual ICommand* QueryTBIncrementPlacedCountCmd(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                                     ITBField* field, const PMString* text) = 0;
    virtual ICommand* QueryTBDecrementPlacedCountCmd(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                                     ITBField* field, const PMString* text) = 0;
    virtual ICommand* QueryTBNewProjectCmd(const PMString& name) = 0;
    // The reference is not const, here and in the other methods declared with a plain UIDRef&.
    // Standard C++ does not bind a temporary to it, so the result of a GetUIDRef call goes into a
    // named variable first.
    virtual ICommand* QueryTBCloseProjectCmd(UIDRef& project) = 0;
    virtual ICommand* QueryTBLoadProjectCmd(const PMString& name, int16 flag) = 0;
    virtual ICommand* QueryTBLoadProjectCmd(UIDRef& project) = 0;
    virtual ICommand* QueryTBSaveProjectCmd(UIDRef& project, const PMString& name, int16 flag) = 0;
    virtual ICommand* QueryTBNewProjectFromTemplateCmd(const PMString& name, int16 flag, const PMString& second,
                                                       const PMString& third) = 0;
    virtual ICommand* QueryTBSynchroniseProjectCmd(UIDRef& project, ITBProject::eSynchronizeType type, int16 flag) = 0;
    virtual ICommand* QueryTBPurgeDeletedCmd(UIDRef& project) = 0;
    virtual ICommand* QueryTBSetTBPaginationOptionsCmd() = 0;
    virtual ICommand* QueryCreateProjectStorageCmd(UIDRef& project, const PMString& text) = 0;
    // Both trailing flags are int16, so exchanging them compiles without a warning: the defaults
    // flag comes first, the show flag second.
    virtual ICommand* QueryTBDSVNewBossCmd(const UIDRef& project, const PMString& name, int16 loadDefaults,
                                           int16 show) = 0;
    virtual ICommand* QueryTBDSVDeleteBossCmd(UIDRef& view) = 0;
    virtual ICommand* QueryTBDSVSetSortOptionsCmd(ITBDSVSortOptions* options, int16 apply) = 0;
    virtual ICommand* QueryTBDSVSetGroupOptionsCmd(ITBDSVGroupOptions* options, int16 apply) = 0;
    // Target first, source second, as in the filter and filter creator commands further down. Here
    // the const on the source lets the compiler reject an exchange when the real source is a const
    // pointer; those two commands take both pointers non-const and give no such help.
    virtual ICommand* QueryTBDSVSetAdvancedFilterOptionsCmd(ITBDSVAdvancedFilterOptions* target,
                                                            const ITBDSVAdvancedFilterOptions* source, int16 apply) = 0;
    // Source first, the reverse of the target-then-source order used by the option and filter
    // commands. Both are const UIDRef&, so a call written in the other order compiles and names
    // the wrong view as the target.
    virtual ICommand* QueryTBDSVCopyBossCmd(const UIDRef& source, const UIDRef& target) = 0;
    virtual ICommand* QueryTBDSVFlushCacheCmd(ITBDSVCache* cache) = 0;
    virtual ICommand* QueryTBDSVUpdateCacheCmd(UIDRef& view, int16 value) = 0;
    virtual ICommand* QueryTBDSVPopulateCmd(UIDRef& view) = 0;
    virtual ICommand* QueryTBDSVSetLockCmd(UIDRef& view, int16 value) = 0;
    virtual ICommand* QueryTBDSVApplyFilterCmd(ITBDSVFilter* target, ITBDSVFilter* source, int16 apply) = 0;
    virtual ICommand* QueryTBDSVDeleteFilterCmd(ITBDSVFilterList* filters, const PMString& name) = 0;
    virtual ICommand* QueryTBDSVNewFilterCmd(ITBDSVFilterList* filters, ITBDSVFilter* filter) = 0;
    virtual ICommand* QueryTBDSVUpdateFilterCmd(ITBDSVFilterList* filters, ITBDSVFilter* filter) = 0;
    virtual ICommand* QueryTBDSVSetPanelFileCmd(UIDRef& view, const IDFile& file) = 0;
    virtual ICommand* QueryTBSetAutoPickupDataCmd(UIDRef& item) = 0;
    virtual ICommand* QueryTBSetDataFilterCreatorCmd(ITBDSVFilterCreator* target, ITBDSVFilterCreator* source) = 0;
    virtual ICommand* QueryTBDSVDirtyFieldViewListCmd(const UIDRef& view, ITBDSVFieldViewList* list) = 0;
    virtual ICommand* QueryTBDSVAdoptFieldDefinitionsCmd(const UIDRef& view) = 0;
    // Filled with the workspace's current preferences; the caller changes what it wants
    // on the command's ITBPreferences before processing. `notify`: broadcast the change.
    virtual ICommand* QueryTBSetPreferencesCmd(int16 notify) = 0;
    virtual ICommand* QueryTBDeleteFieldMarkerCmd(const UIDRef& story, int32 start, int32 length) = 0;
    // The whole story but its final character.
    virtual ICommand* QueryTBCleanupStoryCmd(const UIDRef& story) = 0;
    // The range form counts a start and a length. For a story of 120 characters, start 0 and
    // length 119 cover the same text as the form above. The last character is left out there
    // because the host's text model keeps a closing return that cannot be deleted.
    virtual ICommand* QueryTBCleanupStoryCmd(const UIDRef& story, int32 start, int32 length) = 0;
    virtual ICommand* QueryTBPlaceFieldCmd(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record,
                                           ITBField* field, ITBPlaceFieldCmdData::ePlacedFlag placed) = 0;
    virtual ICommand* QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& projectName,
                                                const PMString& recordKey, const PMString& fieldName,
                                                int16 spiderImport) = 0;
    virtual ICommand* QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& projectName,
                                                const PMString& recordKey, const PMString& fieldName,
                                                const PMString& command, int16 spiderImport) = 0;
    virtual ICommand* QueryTBSetPageItemProjectNameCmd(const UIDRef& item, const PMString& projectName) = 0;
    // With two strings the first is the field name, while in the longer forms the first is the
    // project name. Dropping arguments from a longer call can thus still compile and put a project
    // name where the field name belongs.
    virtual ICommand* QueryTBSetPageItemDataCmd(const UIDRef& item, const PMString& fieldName,
                                                const PMString& command) = 0;
    virtual ICommand* QueryClearPageItemDataCmd(const UIDRef& item) = 0;
    virtual ICommand* QueryAddPageItemAdornmentCmd(const UIDRef& item, ClassID adornment) = 0;
    virtual ICommand* QueryInsertTextCmd(ITextModel* story, int32 position, WideString* text) = 0;
    // The style is a bare UID without a database, so it has meaning only in the database that
    // holds the story.
    virtual ICommand* QueryApplyStyleCmd(ITextModel* story, int32 start, int32 second, UID style,
                                         ClassID styleClass) = 0;
    // The range is fixed when the command is built and does not follow later edits. To delete 5
    // characters at 10 and 2 at 30, process the one at 30 first; otherwise the second start must
    // be given as 25, since the first deletion moves the text after it back by 5.
    virtual ICommand* QueryDeleteTextCmd(ITextModel* story, int32 start, int32 length) = 0;
    virtual ICommand* QueryReplaceCmd(ITextModel* story, int32 start, int32 length, WideString* text, int16 flag) = 0;
    // The text stands before the range here and after it in the form above. It is taken by
    // non-const reference, so the caller needs a named shared_ptr.
    virtual ICommand* QueryReplaceCmd(ITextModel* story, boost::shared_ptr<WideString>& text, int32 start,
                                      int32 length) = 0;
    // A UIDList belongs to a single database, so items from two documents need two commands. This
    // holds for the other methods that take a UIDList as well.
    virtual ICommand* QueryDeleteCmd(const UIDList& items) = 0;
    virtual ICommand* QueryUngroupCmd(const UIDList& items) = 0;
    virtual ICommand* QueryImportAndPlaceCmd(const UIDRef& parent, K2Vector<PMPoint>& points, const IDFile& file,
                                             const K2::UIFlags& uiFlags) = 0;
    // The database is passed separately because the UID carries none. The three int16 flags stand
    // side by side, so their order is not checked by the compiler. The next method differs only in
    // taking a URI in place of a file.
    virtual ICommand* QueryImportFileCmd(IDataBase* db, const IDFile& file, const K2::UIFlags& uiFlags, int16 flag1,
                                         int16 flag2, int16 flag3, UID uid) = 0;
    virtual ICommand* QueryImportResourceCmd(IDataBase* db, const URI& uri, const K2::UIFlags& uiFlags, int16 flag1,
                                             int16 flag2, int16 flag3, UID uid) = 0;
    virtual ICommand* QueryImportAndPlaceResourceCmd(const UIDRef& parent, K2Vector<PMPoint>& points, const URI& uri,
                                                     const K2::UIFlags& uiFlags) = 0;
    // The item to be replaced comes first. Both references have the same type, so an exchanged
    // pair compiles and reverses the roles.
    virtual ICommand* QueryReplacePageItemCommand(const UIDRef& oldItem, const UIDRef& newItem, int16 flag) = 0;
    virtual ICommand* QueryFitContentProportionallyCmd(const UIDRef& frame) = 0;
    virtual ICommand* QueryContentAwareFitCmd(const UIDRef& frame) = 0;
    virtual ICommand* QueryFillContentProportionallyCmd(const UIDRef& frame) = 0;
    virtual ICommand* QueryAlignContentInFrameCmd(const UIDRef& frame, int32 alignment) = 0;
    virtual ICommand* QueryFitContentToFrameCmd(const UIDRef& frame) = 0;
    virtual ICommand* QueryCenterContentInFrameCmd(const UIDRef& frame) = 0;
    // Has the same signature as the method above and a nearly identical name, so the compiler
    // cannot tell a mistaken choice between them.
    virtual ICommand* QueryCentreContentCmd(const UIDRef& frame) = 0;
    virtual ICommand* QueryTBPreDeletePageItemCmd(const UIDList& items) = 0;
    virtual ICommand* QueryConvertItemToFrameCmd(const UIDList& items) = 0;
    virtual ICommand* QueryTBSetPageItemErrorCmd(const UIDRef& item, ITBPageItemData::eErrorFlag error) = 0;
    virtual ICommand* QueryFitPageItemInWindowCmd(const UIDRef& item, IControlView* view) = 0;
    virtual ICommand* QueryGroupCmd(const UIDList& items) = 0;
    virtual ICommand* QueryRemoveFromHierarchyCommand(const UIDList& items) = 0;
    virtual ICommand* QueryChangeToILGCommand(const UIDRef& item, ITextModel* story, int32 position) = 0;
    virtual ICommand* QueryBringToFrontCmd(const UIDRef& item) = 0;
    virtual ICommand* QueryBringForwardCmd(const UIDRef& item) = 0;
    virtual ICommand* QuerySendToBackCmd(const UIDRef& item) = 0;
    virtual ICommand* QuerySendBackwardCmd(const UIDRef& item) = 0;
    virtual ICommand* QueryFitFrameToContentCmd(const UIDRef& frame) = 0;
    virtual ICommand* QueryChangeNumberOfColumnsCmd(int32 columns, const UIDRef& frame, int16 flag) = 0;
    virtual ICommand* QueryPlaceItemInFrameCmd(const UIDRef& frame, K2Vector<PMPoint>* points, int16 flag) = 0;
    virtual ICommand* QueryRestoreLinkCmd(const UIDRef& link, const NameInfo& nameInfo, const PMString& text,
                                          uint32 number, IDataLink::StateType state) = 0;
    virtual ICommand* QueryDeleteUIDsCommand(const UIDList& items) = 0;
    virtual ICommand* QueryTBDiscardHistoryCmd(const UIDRef& document) = 0;
    virtual ICommand* QueryResizeColumnCmd(const UIDRef& table, const PMReal& width, int32 first, int32 second) = 0;
    virtual ICommand* QueryInsertRowCommand(ITableModel* table, int32 row, const PMReal& height,
                                            Tables::EContinuation continuation) = 0;
    // The host's RowRange is a start and a count, not a first and last row: RowRange(4, 3) means
    // rows 4, 5 and 6.
    virtual ICommand* QueryTBPostInsertRowsCmd(const UIDRef& table, const RowRange& rows,
                                               Tables::ERelativePosition position, const PMReal& height) = 0;
    virtual ICommand* QueryTBSetTablePopulationDataCmd(const UIDRef& table) = 0;
    virtual ICommand* QueryTBSetRulesDocDataCmd(const UIDRef& document) = 0;
    // The parent is a bare UID, so it has to come from the same database as the items in the list.
    virtual ICommand* QueryAddToHierarchyCommand(const UIDList& items, UID parent) = 0;
    virtual ICommand* QueryCreateNoteCmd(ITextModel* story, int32 position, int16 flag) = 0;
    // Takes the same argument as the delete, pre-delete, remove-from-hierarchy and delete-UIDs
    // methods above. Only the name separates these commands, so changing one call for another is
    // never caught at build time.
    virtual ICommand* QueryDeletePageItemCmd(const UIDList& items) = 0;
};
