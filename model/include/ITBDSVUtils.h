#pragma once
// The facade through which panels, commands and scripts act on one data source view: its
// project and table, filling the table with the view's records, and applying the view's
// filter, sort, grouping and columns to it.

#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVAdvancedFilterOptions;
class ITBDSVFieldViewList;
class ITBDSVFilter;
class ITBDSVFilterList;
class ITBDSVGroupOptions;
class ITBDSVSortOptions;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProject;
class ITBRecordList;
class ITBTableController;

class ITBDSVUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVUTILS;

    // The project the view shows, with one reference for the caller; nil when it is not open.
    virtual ITBProject* QueryProject() const = 0;
    // The view's table controller, with one reference for the caller.
    virtual ITBTableController* QueryTableController() const = 0;
    // Builds the view's columns and rows: the project's records through the status filters
    // and the current filter, sorted or grouped, the quick search run again.
    virtual void StartupPanel(bool16 keepSelection, bool16 draw, bool16 synchroniseWithDocument) = 0;
    // Whether StartupPanel has run for the view's project.
    virtual bool16 IsStarted() const = 0;
    // Fills the rows with `records` (nil: the project's records), through the status filters
    // and the current filter when asked, then sorts or groups them. `keepSearch` keeps the
    // quick search's results; otherwise they are let go.
    virtual void PopulateWith(ITBRecordList* records, bool16 applyAdvancedFilter, bool16 applyFilter, bool16 sort,
                              bool16 keepSearch) = 0;

    // The view has grouping levels.
    virtual bool16 IsGrouped() const = 0;
    // The rows shown are a selection of the project's records: the status filters or the
    // current filter are in use. A locked view shows exactly its cached records and counts
    // as unfiltered; a view missing a part counts as filtered.
    virtual bool16 IsFiltered() const = 0;
    // Removes the grouping as one undoable step, keeping leading levels that are matched
    // and locked.
    virtual void Ungroup() = 0;
    // Brings the columns, grouping and sort in line with `definitions` (the project's new
    // field definitions): columns of dropped fields go, new fields get visible columns at
    // the end, grouping by a dropped field ends, sorting by one is dropped.
    virtual void AdoptFieldDefinitions(ITBFieldDefinitionList* definitions) = 0;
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
    // Empties the view's record cache through a command; 0, or the command's failure.
    virtual ErrorCode FlushCache() = 0;
    // Refreshes every group row's has-geometry flag from the project's asset folder under a
    // progress bar that can be cancelled, and redraws. True only when there is no group.
    virtual bool16 SynchronizeGroupGeometry() = 0;
    // The view's project combines several data sources.
    virtual bool16 IsCombined() const = 0;
    // Tells the panel to redraw.
    virtual void Draw() = 0;
    // Sorts or groups the rows again by the view's options, keeping the selection and the
    // expanded groups.
    virtual void ApplySort() = 0;
    // Fills the rows again through the view's filters.
    virtual void ApplyFilter() = 0;
    // Every record of the project, unfiltered, a permanent row cache emptied first; no
    // record at all.
    virtual void ShowAll() = 0;
    virtual void ShowNone() = 0;
    // Shows or hides the field's column as one undoable step.
    virtual void ShowHideField(const PMString& name, bool16 show, bool16 redraw) = 0;
    // The table's columns from the view's visible field views.
    virtual void RebuildColumns() = 0;
    // In a combined view, hides the columns of the fields that are placeholders in every
    // record row of the table (no other source gave them a value) and shows the others.
    virtual void HidePlaceHolderOnlyFields() = 0;
    virtual void GetSelectedFieldNames(K2Vector<PMString>& names) const = 0;
    // The definitions of the visible columns, in column order.
    virtual void GetSearchableFieldDefinitions(TBRefCountedList<ITBFieldDefinition>& definitions) const = 0;
    // Writes the panel's present rows into the view's row cache, which stays permanent when
    // it was; failures are swallowed.
    virtual void Cache() = 0;
    // Keeps the present rows as the permanent cache: the view shows exactly these records.
    virtual void CacheRecordsPermanently() = 0;
    // Applies the project's update reasons to the panel: rows are rebuilt for reasons that
    // can change which records show or their order, and the panel redraws.
    virtual void DoUpdates(int32 flags) = 0;
    // The view's column of the field and its sort criteria follow the field's new name.
    virtual void RenameField(const PMString& oldName, const PMString& newName) = 0;
    // Deletes the view. With `confirm` 1 the user is asked first (deleting the last view of
    // a project warns that the project goes too); with `closeProject` the project is closed
    // when this was its last view. Sub-projects are neither asked about nor closed. True
    // when the view is gone; false when it is still there, because the user kept it or
    // something failed. The caller must not use the view after a true answer.
    virtual bool16 Close(int16 confirm, int16 closeProject) = 0;
};
