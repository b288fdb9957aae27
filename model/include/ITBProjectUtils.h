#pragma once
// Project-level operations on the project's boss: the project's data source views
// (panels), its synchronise and purge commands, updating a document from the project and
// the project from a document, adopting document content, the field definitions files,
// and a few small queries. Operations that take a document do nothing for a reference
// without database or with the invalid UID.

#include "ITBProject.h"
#include "TBApplyRulesPrefs.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBField;
class ITBFieldDefinition;
class ITBProductGroupWrapper;
class ITBRecord;
class PMString;
struct TBTabularFieldUpdateCriteria;

class ITBProjectUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPROJECTUTILS;

    // The open data source views (panels) of the project, in the order they were made.
    virtual int32 CountDSVs() const = 0;
    // The n-th of them; the null reference past the end.
    virtual UIDRef GetNthDSV(int32 n) const = 0;
    // Closes every view of the project, the last first, without asking; with `closeProject`
    // the project is closed with its last view. `confirm` is not used: closing many views
    // never asks.
    virtual void CloseOpenDSVs(bool16 confirm, bool16 closeProject) = 0;
    // Opens a new data source view (panel) of the project under `name`, made unique among
    // the open views ("(1)", "(2)", ... appended); with `populate` its rows are built at
    // once. The null reference when no view could be made or populated.
    virtual UIDRef NewDSV(const PMString& name, bool16 populate, int16 panelFlag) = 0;
    // The project's data source panels show new counts and states: they are redrawn at
    // the next idle time. `flag` holds the update reasons (0x01 placed counts ... 0x80
    // redraw only); they add up until the panel update idler flushes them.
    virtual void RedrawDSVs(int16 flag) = 0;
    // The views' rows are made again at the next idle time (reasons 0x38).
    virtual void RebuildDSVs() = 0;
    // Processes the purge-deleted command for the project; true when it ended without error.
    virtual bool16 ProcessPurgeDeletedCommand() = 0;
    // Processes the synchronise command for the project; true when it ended without error.
    virtual bool16 ProcessSynchroniseCommand(int16 report, ITBProject::eSynchronizeType type, int16 showAlert) = 0;

    // Edited field content of the whole document goes back into the project's records, and
    // the snapshot and formatted-content cache are saved (once). Framed by the project's
    // "PreUpdateSnapshot" and "PostUpdateSnapshot" events; a failing pre event is shown and
    // changes nothing. Save errors are shown when `showErrors` asks, and logged always.
    virtual void UpdateFromDocumentAll(const UIDRef& document, bool16 showErrors) = 0;
    // The same for the current selection, through its update suite; a failing write-back
    // saves nothing and runs no post event.
    virtual void UpdateFromDocumentSelection(const UIDRef& document) = 0;
    // Updates every placed field of the project in the document as one undo step: stories,
    // then the rules when `formattingRules` asks, the pagination rules when asked or wanted,
    // then the frames the rules did not just rebuild. Framed by "PreUpdateDocument" and
    // "PostUpdateDocument"; with `showStatistics` one alert of what was done, after the
    // step. `unused` changes nothing.
    virtual void UpdateDocumentAll(const UIDRef& document, eApplyPaginationRulesPrefs paginationRules,
                                   eApplyFormattingRulesPrefs formattingRules, bool16 showStatistics, bool16 unused,
                                   bool16 checkImageMetadata) = 0;
    // The same for the current selection, through its update suite.
    virtual void UpdateDocumentSelection(const UIDRef& document, eApplyPaginationRulesPrefs paginationRules,
                                         bool16 showStatistics, bool16 unused, bool16 checkImageMetadata) = 0;
    // The fields of the wrapper's records in the whole document, in the caller's command
    // sequence and without script events.
    virtual void UpdateDocument(const UIDRef& document, ITBProductGroupWrapper* wrapper, bool16 checkImageMetadata,
                                bool16 showStatistics) = 0;
    // One record's field in the whole document, framed by the update's script events.
    virtual void UpdateDocument(const UIDRef& document, ITBRecord* record, ITBField* field, bool16 checkImageMetadata,
                                bool16 showStatistics) = 0;

    // Applies a field definitions file (XML, or the older binary form) to the project, then,
    // when that changed the definitions, builds the records' content again and saves the
    // project; `count` receives the number of definitions updated and custom fields added. A
    // file is read whole before anything is applied. Failures are shown to the user; false
    // then.
    virtual bool16 LoadFieldDefinitions(const IDFile& file, int32& count) = 0;
    // Writes the project's field definitions as a field definitions file: 1 when written,
    // 0 when not (also for a project without definitions).
    virtual int16 SaveFieldDefinitions(const IDFile& file) = 0;

    // The project's name holds "/": it is a sub-project of another project.
    virtual bool16 IsSubProject() const = 0;
    // Gives the data provider a new specifier and saves the data source configuration;
    // a failed save is shown.
    virtual void SetSpecifier(const PMString& specifier) = 0;
    // Checks the document's placements against every open project.
    virtual void NewSynchroniseWithDocument(const UIDRef& document) = 0;
    // Re-points the document's field markers and tagged frames to this project (only the
    // wrapper's records when one is given; only the active layer's without `allLayers`) as
    // one undo step. `skipUnmatchedFields` leaves what names a field the project lacks. With
    // `ask` the user is asked once whether to make the records the project lacks; without,
    // they are made when `create` says (and unmatched fields are then not skipped).
    virtual void AdoptFields(const UIDRef& document, bool16 skipUnmatchedFields, bool16 allLayers, bool16 ask,
                             bool16 create, ITBProductGroupWrapper* wrapper) const = 0;
    // Runs the data provider's update of the data source between the "PreUpdateDataSource"
    // and "PostUpdateDataSource" events: its code, with its text in `error` (nothing shown).
    virtual int32 UpdateDataSource(bool16 allowProviderInterface, PMString& error) = 0;
    // UpdateFromDocumentAll without showing save errors.
    virtual void UpdateSnapshot(const UIDRef& document) = 0;
    // The report of the project's records, written to the workspace's reports folder and
    // opened.
    virtual void ReportRecords() = 0;
    // A field shows pictures from URLs (live URLs do not count).
    virtual bool16 HasURLBasedImageContent() = 0;
    // A view of the workspace, of any project, has exactly that name (letter case counts).
    virtual bool16 DoesDSVExist(const PMString& name) = 0;
    // Puts back what the last ClearUpdateFlagOnSelected changed, and saves the snapshot.
    virtual void UndoClearUpdateFlagOnSelected(const UIDRef& view) = 0;
    // The view's selected records are marked seen after a synchronisation (no field updated
    // by it, status unchanged), and the snapshot saved; undoable once.
    virtual void ClearUpdateFlagOnSelected(const UIDRef& view) = 0;
    virtual bool16 CanUndoClearUpdateFlagOnSelected() = 0;
    // Synchronises and purges every other project this one reads as external data; 0
    // unless the project or the workspace's manager is missing.
    virtual int32 SynchronizeDependancies() = 0;
    // Tells the workspace's observers of the application preferences that the
    // configuration changed.
    virtual void DoNotifyConfigurationChange() = 0;
    // Whether an update of this project re-applies formatting rules: the data source's
    // setting, always on for a source without one, and off while the Option/Alt key is held.
    virtual eApplyFormattingRulesPrefs GetApplyFormattingRulesPrefs() const = 0;
    // The project's "SuppressedUI.xml"; whether it exists.
    virtual bool16 GetSuppressedUIFile(IDFile& file) = 0;
    // The panel columns that show the definition's field take its draw commands.
    virtual void UpdateTableController_DrawCommands(ITBFieldDefinition* definition) = 0;
    // Adopts the document's XML-tagged content through a Lua script kept in `file`.
    virtual void AdoptXMLTags(const UIDRef& document, bool16 allLayers, bool16 unused, ITBProductGroupWrapper* wrapper,
                              const IDFile& file) const = 0;
    // The tabular fields that match the criteria, outside rule-set stories and tables, as
    // one undo step and without script events: 0, or 1 when nothing could be begun.
    virtual int32 UpdateTabularFields(const UIDRef& document, const K2Vector<TBTabularFieldUpdateCriteria>& criteria,
                                      const PMString& unused) = 0;
};
