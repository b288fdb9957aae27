// Bringing a panel's rows in line with the view's filter, status filters, grouping, sort and
// columns, with the panel's expansion and selection kept across each rebuild.

#include "TBDSVUtils.h"

#include "ITBCommands.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVRecordOrganizer.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVSortOptions.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBDSVTableStateKeeper.h"
#include "TBExpandedRecordRow.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TBRecordRow.h"
#include "TBTableColumnSelection.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <unordered_set>
#include <vector>

// Fills with the filter, the status filters and the organising switched on. It creates no state
// keeper, so the caller must hold one around the call, as the callers below do. On false the rows
// have not been touched.
bool TBDSVUtils::Repopulate()
{
    InterfacePtr<ITBRecordList> records(QueryDSVRecords());
    if (!records) return false;
    PopulateWith(records, 1, 1, 1, 0);
    return true;
}

void TBDSVUtils::ApplyFilter()
{
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    if (!search || !filter) return;
    // Marks the quick search as not yet run on the coming rows; without this, ApplyIfNeeded at the
    // end could take the old run as still valid.
    search->SetApplied(kFalse);
    {
        // The keeper's life ends with this block, so it has finished its work before the rows are
        // cached and searched.
        TBDSVTableStateKeeper keeper(this, 1, 1, 1);
        // A filter over the whole data source starts from every record; another narrows the
        // rows shown now, which become what the view is narrowed to.
        if (filter->GetSearchEntire())
            FlushCache();
        else
            CacheRecordsPermanently();
        if (!Repopulate()) return;
    }
    // Cached ahead of the quick search, so that the cache holds the filter's result and not what
    // the search makes of it.
    Cache();
    search->ApplyIfNeeded();
    Draw();
}

// Leaves the view's cache as it is, unlike ApplyFilter: the status filters are worked out again
// over the same records.
void TBDSVUtils::ApplyAdvancedFilter()
{
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!search || !table) return;
    InterfacePtr<ITBRecordList> records(QueryDSVRecords());
    if (!records) return;
    {
        TBDSVTableStateKeeper keeper(this, 1, 1, 1);
        PopulateWith(records, 1, 1, 1, 0);
        if (search->IsApplied()) search->Reapply();
    }
    Draw();
}

void TBDSVUtils::ApplyGrouping()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    if (!cache || !search) return;
    search->SetApplied(kFalse);
    // Declared outside the block because the search and the redraw must wait until the keeper is
    // gone, and are skipped when there was nothing to fill from.
    bool found = false;
    {
        TBDSVTableStateKeeper keeper(this, 1, 1, 1);
        found = Repopulate();
        // Only a view that has just lost its grouping touches its cache: a permanent one is saved
        // again from the rows just filled, and an ordinary active one is dropped. A view that is
        // still grouped keeps its cache.
        if (found && !IsGrouped()) {
            if (cache->IsPermanent())
                Cache();
            else if (cache->IsActive())
                FlushCache();
        }
    }
    if (!found) return;
    search->ApplyIfNeeded();
    Draw();
}

// Changes the options only through the command and fills no rows itself. The command is asked for
// with kTrue, where RenameField passes kFalse because its rows keep their groups.
void TBDSVUtils::Ungroup()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    Utils<ITBCommands> commands;
    if (!cache || !options || !commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBDSVSetGroupOptionsCmd(options, kTrue));
    if (!command) return;
    if (options->HasMatchableValues()) {
        InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
        if (!wanted) return;
        // The levels are removed from the command's copy, so the view's own options stay unchanged
        // until the command is processed.
        wanted->Clone(options);
        wanted->RemoveAll(kTrue);
    }
    if (commands->ProcessCommand(command.get()) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Rearranges the rows already in the table without fetching records or touching the cache. A
// grouped view goes through grouping again, as the plain sort is used only for a view without
// groups.
void TBDSVUtils::ApplySort()
{
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBDSVRecordOrganizer> organizer(this, IID_ITBDSVRECORDORGANIZER);
    if (!search || !organizer) return;
    if (IsGrouped())
        organizer->Group(kFalse);
    else
        organizer->Sort();
    Draw();
}

void TBDSVUtils::ShowAll()
{
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    if (!search) return;
    // The search, the cache and the filters are all cleared before the fill. A permanent cache
    // left in place would give back only the narrowed records, and a filter left set would narrow
    // them again.
    search->Reset();
    TBDSVTableStateKeeper keeper(this, 1, 1, 1);
    FlushCache();
    ResetFilters(0);
    if (!Repopulate()) return;
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    Utils<ITBCommands> commands;
    if (!filter || !commands) return;
    // The view's filter is passed as both target and source, so the command carries the values
    // ResetFilters has just left there. The keeper is still alive while it runs.
    InterfacePtr<ICommand> apply(commands->QueryTBDSVApplyFilterCmd(filter, filter, kFalse));
    if (apply) CmdUtils::ProcessCommand(apply.get());
}

// Fills the panel from an empty record list and leaves the filters as they are, whereas ShowAll
// resets them.
void TBDSVUtils::ShowNone()
{
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    if (!search) return;
    search->Reset();
    FlushCache();
    // The pointer takes over the reference from CreateObject and releases it on return.
    InterfacePtr<ITBRecordList> none(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!none) return;
    PopulateWith(none, 0, 0, 0, 0);
    // The empty table is cached too, in place of the cache flushed above.
    Cache();
    search->ApplyIfNeeded();
    Draw();
}

void TBDSVUtils::RespondToDocumentFocusChange()
{
    InterfacePtr<ITBDSVAdvancedFilterOptions> status(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!status) return;
    // Only working status filters make the choice of rows depend on the document in front;
    // otherwise a redraw is enough.
    if (!status->IsFunctional()) return Draw();
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    if (!search) return;
    search->SetApplied(kFalse);
    bool found = false;
    {
        TBDSVTableStateKeeper keeper(this, 1, 1, 1);
        found = Repopulate();
        // Here the search runs while the keeper is still alive, so the keeper spans both the fill
        // and the search.
        if (found) search->ApplyIfNeeded();
    }
    if (found) Draw();
}

// The name is taken by value, so it stays valid even if it came from the column list that the
// command replaces.
void TBDSVUtils::ShowHideField(PMString name, int16 show, int16 redraw)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    // Remembered before anything changes, because a column shown or hidden moves the positions of
    // those after it. It is put back only after the columns are rebuilt and the search has run.
    const TBTableColumnSelection columns(table);
    const UIDRef view = ::GetUIDRef(this);
    Utils<ITBCommands> commands;
    // With no list given, the command is asked for its own list to edit; the view's columns change
    // when the command is processed, so RebuildColumns must come after that.
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVDirtyFieldViewListCmd(view, nullptr) : nullptr);
    InterfacePtr<ITBDSVFieldViewList> copy(command, IID_ITBDSVFIELDVIEWLIST);
    ITBDSVFieldView* column = copy ? copy->GetByName(name) : nullptr;
    if (!column) return;
    column->SetVisible(show ? kTrue : kFalse);
    commands->ProcessCommand(command.get());
    RebuildColumns();
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    if (!search) return;
    // The quick search looks in visible columns only, as GetSearchableFieldDefinitions lists them,
    // so its result can change with the column.
    if (search->IsApplied()) {
        TBDSVTableStateKeeper keeper(this, 1, 1, 1);
        search->Reapply();
    }
    columns.Restore(table);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    const ITBFieldDefinition* definition = definitions ? definitions->GetByName(name) : nullptr;
    if (!definition) return;
    // Rows opened under a record for a tabular field belong to its column and must go when the
    // column is hidden.
    if (!show && definition->GetType() == ITBFieldDefinition::kTabular)
        RemoveComponentRowsForField(definition->GetName());
    if (redraw) Draw();
}

void TBDSVUtils::RemoveComponentRowsForField(const PMString& name)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    // From the end: the rows not yet visited keep their places while rows go.
    for (int32 i = table->GetNumberOfRows(); i-- > 0;) {
        TBRecordRow* record = TBDSVUtils::AsRecordRow(table->GetRow(i));
        if (!record || !record->IsExpandedRecordRow()) continue;
        // The cast relies on the IsExpandedRecordRow test above; other record rows must not get
        // this far.
        auto* expanded = static_cast<TBExpandedRecordRow*>(record);
        if (expanded->ContainsField(name)) expanded->RemoveField(name, table);
    }
}

// The name is held in four places, changed in turn: the column list, the table's headings, the
// sort criteria and the group levels. If the view has no column of the old name, none of them is
// changed.
void TBDSVUtils::RenameField(const PMString& oldName, const PMString& newName)
{
    if (oldName == newName) return;
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> own(this, IID_ITBDSVFIELDVIEWLIST);
    Utils<ITBCommands> commands;
    if (!table || !own || !commands) return;
    const UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> columns(commands->QueryTBDSVDirtyFieldViewListCmd(view, nullptr));
    InterfacePtr<ITBDSVFieldViewList> copy(columns, IID_ITBDSVFIELDVIEWLIST);
    ITBDSVFieldView* column = copy ? copy->GetByName(oldName) : nullptr;
    if (!column) return;
    column->SetName(newName);
    // The headings are renamed in place, without rebuilding the columns, so the rows stay as they
    // are.
    for (int32 i = 0; i < table->GetNumberOfColumns(); ++i)
        if (table->GetHeaderString(i) == oldName) table->SetColumnName(i, newName);
    commands->ProcessCommand(columns.get());

    // Sort criteria know their field by name: left with the old one, the next adoption of
    // the field definitions would drop the sort.
    InterfacePtr<ITBDSVSortOptions> sort(this, IID_ITBDSVSORTOPTIONS);
    if (sort) {
        K2Vector<ITBDSVSortOptions::SortCriteria> criteria = sort->GetCriteriaList();
        bool renamed = false;
        for (ITBDSVSortOptions::SortCriteria& criterion : criteria) {
            if (criterion.fName != oldName) continue;
            criterion.fName = newName;
            renamed = true;
        }
        if (renamed) sort->SetCriteriaList(criteria);
    }

    InterfacePtr<ITBDSVGroupOptions> group(this, IID_ITBDSVGROUPOPTIONS);
    if (!group) return;
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels = group->GetCriteriaList();
    bool changed = false;
    for (ITBDSVGroupOptions::GroupCriteria& level : levels) {
        // A level names the field it groups by and the field it displays, and either may be the
        // renamed one. For a level on Code that displays Title, renaming Title to Heading changes
        // fDisplay alone.
        if (level.fField == oldName) {
            level.fField = newName;
            changed = true;
        }
        if (level.fDisplay == oldName) {
            level.fDisplay = newName;
            changed = true;
        }
    }
    if (!changed) return;
    // The rows keep their groups: a rename changes no record's place.
    InterfacePtr<ICommand> regroup(commands->QueryTBDSVSetGroupOptionsCmd(group, kFalse));
    InterfacePtr<ITBDSVGroupOptions> wanted(regroup, IID_ITBDSVGROUPOPTIONS);
    if (!wanted) return;
    // Copies the settings that are not levels, such as hiding single empty groups, which would
    // otherwise be missing from the command's options.
    wanted->Clone(group);
    wanted->SetCriteriaList(levels);
    commands->ProcessCommand(regroup.get());
}

void TBDSVUtils::DeselectAll()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    // An index of -1 matches no row or column, so these two calls clear the selection rather than
    // move it.
    table->SelectRow(-1, 0);
    table->SelectColumn(-1, 0);
    Draw();
}

void TBDSVUtils::FireUpIfNeeded()
{
    if (fFiredUp) return;
    // Set before the start, so that a call coming back here during StartupPanel returns at once.
    // SetFiredUp(0) lets the next call start the panel again.
    fFiredUp = 1;
    StartupPanel(0, 0, 1);
}

void TBDSVUtils::GetSearchableFieldDefinitions(TBRefCountedList<ITBFieldDefinition>& definitions)
{
    // Emptied before the checks, so a view without a table or project gives an empty list and not
    // the caller's old entries.
    definitions.EmptyList();
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
    if (!table || !views || !list) return;
    for (int32 i = 0; i < views->Length(); ++i) {
        const ITBDSVFieldView* view = views->GetByIndex(i);
        if (!view || !view->GetVisibleFlag()) continue;
        // The result follows the order of the columns; a column whose name has no definition is
        // left out.
        if (ITBFieldDefinition* definition = list->GetByName(view->GetName())) definitions.Append(definition);
    }
}

// A plain fill: one row per record in the order given, with no filter, grouping, caching or
// redraw.
void TBDSVUtils::PopulateWith(TBRefCountedList<ITBRecord>& records)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    // Creates the rows without columns; RebuildColumns adds those before the record rows are set.
    table->Create(0, records.Length());
    RebuildColumns();
    for (int32 i = 0; i < records.Length(); ++i) table->SetRow(i, new TBRecordRow(records.GetAt(static_cast<uint32>(i))));
}

void TBDSVUtils::GetRecords(TBRefCountedList<ITBRecord>& out)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    out.EmptyList();
    for (int32 i = 0; i < table->GetNumberOfRows(); ++i) {
        TBTableRow* row = table->GetRow(i);
        // Rows inside a group are skipped because their group hands them over below. A group of
        // three and one loose record give four records; without this test the three would be
        // listed twice.
        if (!row || row->GetParent()) continue;
        if (TBRecordRow* record = TBDSVUtils::AsRecordRow(row)) {
            if (record->GetRecord()) out.Append(record->GetRecord());
        } else if (auto* group = dynamic_cast<TBGroupRow*>(row)) {
            group->GetProductsInto(out, 1);
        }
    }
}

void TBDSVUtils::HidePlaceHolderOnlyFields()
{
    // Placeholders stand for values other sources did not give: without other sources there
    // is nothing to hide.
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBExternalDataManager> sources(project, IID_ITBEXTERNALDATAMANAGER);
    // Returning here leaves the forced flags of the columns as they were.
    if (!project || !project->IsCombined() || !sources || !sources->HasExternalDataSources()) return;
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!views || !table) return;
    // The fields that are placeholders in the first record row and in every later one. The
    // rows of one view share their layout, so each candidate is looked for where the first
    // row has it; a row laid out otherwise is searched for the candidate's definition.
    struct Candidate {
        // Compared by address, so a candidate matches only a field that shares this very
        // definition object.
        const ITBFieldDefinition* fDefinition;
        int16 fIndex;
    };
    std::vector<Candidate> candidates;
    bool first = true;
    for (TBTableRow* row : table->GetRows()) {
        const TBRecordRow* recordRow = TBDSVUtils::AsRecordRow(row);
        const ITBRecord* record = recordRow ? recordRow->GetRecord() : nullptr;
        if (!record) continue;
        if (first) {
            // The first record alone supplies candidates; later ones can only remove them. If it
            // has placeholders at 2 and 5 and the next record has a value at 5, only the field at
            // 2 is left.
            for (int16 i = 0; i < record->GetNumberOfFields(); ++i) {
                const ITBField* field = record->GetFieldAt(i);
                if (field && field->IsPlaceHolder()) candidates.push_back({field->GetFieldDefinition(), i});
            }
            first = false;
        } else {
            std::erase_if(candidates, [record](const Candidate& candidate) {
                const ITBField* field =
                    candidate.fIndex < record->GetNumberOfFields() ? record->GetFieldAt(candidate.fIndex) : nullptr;
                // The usual case: the field is where the first record had it, and a real value
                // there strikes the candidate out.
                if (field && field->GetFieldDefinition() == candidate.fDefinition) return !field->IsPlaceHolder();
                for (int16 i = 0; i < record->GetNumberOfFields(); ++i) {
                    const ITBField* other = record->GetFieldAt(i);
                    if (other && other->GetFieldDefinition() == candidate.fDefinition && !other->IsPlaceHolder())
                        return true;
                }
                // A record that lacks the field does not speak against it, so the candidate stays.
                return false;
            });
        }
        // No later row can add a candidate, so the remaining rows need not be read.
        if (candidates.empty()) break;
    }
    std::unordered_set<std::u16string> names;
    for (const Candidate& candidate : candidates)
        if (candidate.fDefinition) names.insert(candidate.fDefinition->GetName().Units());
    for (int32 i = 0; i < views->Length(); ++i) {
        ITBDSVFieldView* view = views->GetByIndex(i);
        // Set on every column, not just the hidden ones, so that a field which has gained values
        // since the last call is released again. The column's own visible flag is not changed.
        view->SetForceInvisible(names.count(view->GetName().Units()) ? kTrue : kFalse);
    }
    // The flags only show in the panel once the table's columns are built from them again.
    RebuildColumns();
}
