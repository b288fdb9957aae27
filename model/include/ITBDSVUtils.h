#pragma once
// The facade through which panels, commands and scripts act on one data source view: its
// project and table, filling the table with the view's records, applying the view's filter,
// sort, grouping and columns to it, locking, closing and saving the view, the panel's
// selection and its way into documents. The slots keep their order: the user-interface
// plug-in calls through this table.

#include "TBApplyRulesPrefs.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <utility>
#include <vector>

class IDFile;
class IPMStream;
class ITBDSVAdvancedFilterOptions;
class ITBDSVFieldViewList;
class ITBDSVFilter;
class ITBDSVFilterList;
class ITBDSVGroupOptions;
class ITBDSVLockState;
class ITBDSVSortOptions;
class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBRecordList;
class ITBSelectionSuite;
class ITBTableController;
class ITBTabularData;
class TBProjectProductField;
class TBTableRow;

class ITBDSVUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVUTILS;

    using DocumentFields = std::vector<std::pair<ITBRecord*, ITBFieldDefinition*>>;

    // Pastes the clipboard into the selected records' fields; 0.
    virtual int16 PasteSelection() = 0;
    virtual bool16 CanPaste() = 0;
    // Marks the panel as started, so that FireUpIfNeeded does nothing.
    virtual void SetFiredUp(int16 firedUp) = 0;
    // Starts the panel the first time only.
    virtual void FireUpIfNeeded() = 0;
    // The view's lock flag; true when the view has none.
    virtual bool16 IsLocked() = 0;
    // The view's project combines several data sources.
    virtual bool16 IsCombined() = 0;
    // The project is loaded and the view has columns.
    virtual bool16 IsLoaded() = 0;
    // Locks or unlocks the view as one undoable step; a locked view keeps exactly the rows it
    // shows as its permanent cache. A failed command changes nothing and raises no alert.
    virtual void SetLock(int16 lock) = 0;
    // The view has grouping levels.
    virtual bool16 IsGrouped() const = 0;
    // The view has sort criteria.
    virtual bool16 IsSorted() const = 0;
    // Removes the grouping as one undoable step, keeping leading levels that are matched
    // and locked.
    virtual void Ungroup() = 0;
    // The records of the selected rows, those inside selected groups too, one reference.
    virtual ITBRecordList* QuerySelectedRecords() = 0;
    // The names of the selected columns, in selection order; emptied first.
    virtual void GetSelectedFieldNames(K2Vector<PMString>& names) = 0;
    // The definitions of the columns marked visible, in column order; emptied first.
    virtual void GetSearchableFieldDefinitions(TBRefCountedList<ITBFieldDefinition>& definitions) = 0;
    // Shows or hides the field's column as one undoable step.
    virtual void ShowHideField(PMString name, int16 show, int16 redraw) = 0;
    // The project the view shows, loaded when it is not, with one reference for the caller;
    // nil when it cannot be had.
    virtual ITBProject* QueryProject() = 0;
    // The view's table controller, with one reference for the caller.
    virtual ITBTableController* QueryTableController() const = 0;
    // Deletes the view. With `confirm` 1 the user is asked first (deleting the last view of
    // a project warns that the project goes too); with `closeProject` the project is closed
    // when this was its last view. Sub-projects are neither asked about nor closed. True
    // when the view is gone; false when it is still there, because the user kept it or
    // something failed. The caller must not use the view after a true answer.
    virtual bool16 Close(int16 confirm, int16 closeProject) = 0;
    // Deletes the view without asking, keeping its project; true.
    virtual bool16 ForceClose() = 0;
    // Removes the selected rows from the panel (not from the data source); with `confirm` 1
    // after the user agreed. The panel then keeps exactly the remaining rows.
    virtual void RemoveSelection(int16 confirm) = 0;
    // Tells the panel to redraw.
    virtual void Draw() = 0;
    // Empties the view's record cache through a command; a failure raises no alert.
    virtual void FlushCache() = 0;
    // Writes the panel's present rows into the view's row cache, which stays permanent when
    // it was; failures are swallowed.
    virtual void Cache() = 0;
    // Keeps the present rows as the permanent cache: the view shows exactly these records.
    virtual void CacheRecordsPermanently() = 0;
    // Places the panel's selection at the document's selection; false with `errorText` set
    // when nothing was placed.
    virtual bool16 InsertSelection(PMString& errorText) = 0;
    virtual bool16 InsertSelectionUsingSuite(ITBSelectionSuite* suite, PMString& errorText) = 0;
    // The front document changed: a view whose status filters depend on it filters again.
    virtual void RespondToDocumentFocusChange() = 0;
    // Selects the next marker of the field in the document after the present selection,
    // from the start again after the last; true when one was selected.
    virtual bool16 Reveal(const UIDRef& document, const PMString& projectName, const PMString& recordKey,
                          const PMString& fieldName, const PMString& text, int16 errorsOnly) = 0;
    // Applies the project's update reasons to the panel: rows are rebuilt for reasons that
    // can change which records show or their order, and the panel redraws.
    virtual void DoUpdates(int32 reasons) = 0;
    // Asks for a file, writes the view's sections of `flags` there and remembers it as the
    // view's panel file; false when cancelled or failed.
    virtual bool16 SaveAs(int32 flags) = 0;
    // Writes the view's sections of `flags` into `file`; a failure is shown to the user.
    virtual bool16 Save(const IDFile& file, int32 flags) = 0;
    virtual const PMString& GetName() const = 0;
    // Empties the current filter and the status filters; with `applyStatusFilters` the panel
    // is filtered again. A failed command raises no alert.
    virtual void ResetFilters(int16 applyStatusFilters) = 0;
    // The rows shown are a selection of the project's records: the status filters or the
    // current filter are in use. A locked view shows exactly its cached records and counts
    // as unfiltered; a view missing a part counts as filtered.
    virtual bool16 IsFiltered() = 0;
    // Reads or writes the view's panel data, as the stream's direction says.
    virtual bool16 ReadWrite(IPMStream* stream) = 0;
    // The selected rows and, when asked, the selected columns and their fields' positions.
    virtual bool16 GetSelectedRowsAndColumns(TBRefCountedList<TBTableRow>& rows, K2Vector<int32>* fieldPositions,
                                             K2Vector<int32>* columns) = 0;
    virtual bool16 CanInsertSelection() = 0;
    // Refreshes every group row's has-geometry flag from the project's asset folder under a
    // progress bar that can be cancelled, and redraws. True only when there is no group.
    virtual bool16 SynchronizeGroupGeometry() = 0;
    // Brings the columns, grouping and sort in line with `definitions` (the project's new
    // field definitions): columns of dropped fields go, new fields get visible columns at
    // the end, grouping by a dropped field ends, sorting by one is dropped.
    virtual void AdoptFieldDefinitions(ITBFieldDefinitionList* definitions) = 0;
    virtual bool16 HasSelection() = 0;
    // Every record the panel shows, those inside groups too, one reference.
    virtual ITBRecordList* QueryAllRecords() const = 0;
    // Re-orders the rows by the view's sort or grouping, in place.
    virtual void ApplySort() = 0;
    // Fills the rows again by the view's grouping, keeping the selection and open groups.
    virtual void ApplyGrouping() = 0;
    // Fills the rows again through the view's filters. A filter over the whole data source
    // starts from every record; another narrows the rows shown, kept as the permanent cache.
    virtual void ApplyFilter() = 0;
    // Fills the rows again through the view's status filters.
    virtual void ApplyAdvancedFilter() = 0;
    // Builds the view's columns and rows: the view's records through the status filters and
    // the current filter, sorted or grouped, the quick search run again.
    virtual void StartupPanel(int16 keepSelection, int16 draw, int16 synchroniseWithDocument) = 0;
    // The view's column of the field and its grouping levels follow the field's new name,
    // without regrouping.
    virtual void RenameField(const PMString& oldName, const PMString& newName) = 0;
    // Every record the view may show, unfiltered: the quick search, filters and row cache
    // are cleared first. No redraw.
    virtual void ShowAll() = 0;
    // No record at all.
    virtual void ShowNone() = 0;
    // Fills the rows with `records` (nil: nothing), through the current filter and the status
    // filters when asked, then sorts or groups them when asked. A population that is not
    // `quiet` is counted (GetPopulateCount).
    virtual void PopulateWith(ITBRecordList* records, int16 applyFilter, int16 applyStatusFilters, int16 organise,
                              int16 quiet) = 0;
    // The top-level record rows and the records and groups inside top-level groups.
    virtual void CountRecordsAndGroups(int& records, int& groups) = 0;
    // A row shows the record of this key, inside a group or not.
    virtual bool16 ContainsRecord(const PMString& uniqueIdentifier) = 0;
    // The table's columns from the view's visible field views.
    virtual void RebuildColumns() = 0;
    // ---- Options taken over from elsewhere (a view file, a package, another panel), fitted
    // to the view first. With `byCommand` the view's option changes as an undoable command;
    // otherwise it is overwritten directly. None of them fills the rows again, except the
    // filter's command, which filters at once. A nil source changes nothing.
    // Levels on fields the view has no column for go, and of repeated names (case ignored)
    // the one nearer the end stays; the source's hide-single-empty-groups setting comes along.
    virtual void Adopt(ITBDSVGroupOptions* source, int16 byCommand) = 0;
    // `source` is fitted in place: columns the view does not have and repeats (the one nearer
    // the end stays) go, the view's columns it lacks are appended hidden, widths are held in
    // 40..2000 and, when none is visible, the first is shown. An empty list is not taken.
    virtual void Adopt(ITBDSVFieldViewList* source, int16 byCommand) = 0;
    // Taken only when it validates against the project's field definitions.
    virtual void Adopt(ITBDSVFilter* source, int16 byCommand) = 0;
    virtual void Adopt(ITBDSVAdvancedFilterOptions* source, int16 byCommand) = 0;
    // Copied as it is; there is no command for the named filters.
    virtual void Adopt(ITBDSVFilterList* source, int16 byCommand) = 0;
    // `source` is resolved in place from field names to positions; criteria outside the
    // view's columns and repeated positions (the one nearer the end stays) go.
    virtual void Adopt(ITBDSVSortOptions* source, int16 byCommand) = 0;
    // The lock flag copied directly; the second argument is not used.
    virtual void Adopt(ITBDSVLockState* source, int16 unused) = 0;
    virtual bool16 CanRemoveFieldMarkersFromPanelSelection() const = 0;
    virtual void DoRemoveFieldMarkersFromPanelSelection(const UIDRef& document) const = 0;
    // The selected records take the content their fields' markers show in the document.
    virtual void UpdateSelectionFromDocument(const UIDRef& document) = 0;
    // The selected records' markers in the document show their present content, as one
    // undoable step with a summary.
    virtual void UpdateDocumentWithPanelSelection(const UIDRef& document, int16 downloadImages,
                                                  eApplyPaginationRulesPrefs pagination) = 0;
    // 1: the selected text of the front document becomes a field of the selected record;
    // 0: the same for a range without checks of the field's kind.
    virtual void MarkupSelection(int16 mode) = 0;
    virtual void UpdateDocument(const UIDRef& document) = 0;
    virtual void UpdateFieldFromDocument(const UIDRef& document, const PMString& fieldName) = 0;
    virtual void UpdateDocumentFromField(const UIDRef& document, const PMString& fieldName) = 0;
    virtual void UpdateGivenFields(const UIDRef& document, K2Vector<PMString>& fieldNames) = 0;
    // The panel's selection as a wrapper tree, one reference; nil without a selection.
    virtual ITBProductGroupWrapper* QueryProductGroupWrapper(int32 flags) const = 0;
    // The selected fields of the tree's record wrappers, counted down the tree.
    virtual int32 GetNumberOfSelectedFields(ITBProductGroupWrapper* wrapper) const = 0;
    virtual void GetTabularDataForFieldAndChildField(const PMString& fieldName, const PMString& childFieldName,
                                                     TBRefCountedList<ITBTabularData>& out) = 0;
    // The selections of the tabular fields' cells selected in the panel, in columns that are
    // selected; with `stopAtFirst` the first one only.
    virtual void GetTabularSelections(TBRefCountedList<ITBTabularData>& out, int16 stopAtFirst) = 0;
    virtual bool16 HaveTabularSelections() = 0;
    virtual void UpdateDocumentTabularField(const UIDRef& document, const PMString& fieldName,
                                            const PMString& childFieldName) = 0;
    // The one field selected in the panel: one selected cell of a tabular field (its command
    // names the cell), else one selected row and one selected column.
    virtual bool16 GetSingleSelectedField(TBProjectProductField& out) = 0;
    // In a combined view, hides the columns of the fields that are placeholders in every
    // record row of the table (no other source gave them a value) and shows the others.
    virtual void HidePlaceHolderOnlyFields() = 0;
    // Clears the row and column selection and redraws.
    virtual void DeselectAll() = 0;
    // Fills the rows with exactly these records, ungrouped and unsorted, and does not count.
    virtual void PopulateWith(TBRefCountedList<ITBRecord>& records) = 0;
    // The records of the top-level rows and of every group below them, in table order.
    virtual void GetRecords(TBRefCountedList<ITBRecord>& out) = 0;
    // The populations that were not quiet.
    virtual int32 GetPopulateCount() = 0;
    // No effect in this build.
    virtual void NotifyVersionPanelUpdate() = 0;
    virtual int16 ShowOnlyFieldsWithErrors(int16 checkOnly) = 0;
    virtual void HideEmptyColumns() = 0;
    virtual void ShowAllColumns() const = 0;
    virtual void ReorderColumns() const = 0;
    virtual void ClearSelectedDocumentFields() = 0;
    virtual void AddSelectedDocumentField(ITBRecord* record, ITBFieldDefinition* definition) = 0;
    virtual DocumentFields& GetSelectedDocumentFields() = 0;
};
