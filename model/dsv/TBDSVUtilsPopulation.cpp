// Filling a panel's rows and refreshing them: start-up, population, update reasons, the
// record lists a view shows, its groups and its columns.

#include "TBDSVUtils.h"

#include "ITBClassFactory.h"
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
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBGroupRow.h"
#include "TBGroupStateSaver.h"
#include "TBID.h"
#include "TBRecordRow.h"
#include "TBTableSelection.h"

#include "base/UnicodeUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/RangeProgressBar.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Update reasons (the bits DoUpdates receives).
constexpr int32 kPlacedCounts = 0x01;
constexpr int32 kDocumentStates = 0x02;
constexpr int32 kLibraryStatus = 0x04;
constexpr int32 kFieldDefinitions = 0x08;
constexpr int32 kRecordSet = 0x10;
constexpr int32 kContents = 0x20;
constexpr int32 kPurged = 0x40;
constexpr int32 kRedrawOnly = 0x80;

InterfacePtr<ITBRecordList> NewRecordList()
{
    return InterfacePtr<ITBRecordList>(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
}

// The key of the record's group at every level, as grouping tells groups apart (without
// regard to case), each value after its length; `complete` false when the record lacks a
// level's field.
std::u16string GroupPath(const ITBRecord* record, const K2Vector<ITBDSVGroupOptions::GroupCriteria>& levels,
                         bool& complete)
{
    std::u16string path;
    complete = true;
    for (const ITBDSVGroupOptions::GroupCriteria& level : levels) {
        const ITBField* field = record->GetFieldByName(level.fField);
        if (!field) {
            complete = false;
            return path;
        }
        const std::u16string value = UnicodeUtils::FoldCase(field->GetFormattedContent().Units());
        path += static_cast<char16_t>(value.size() & 0xFFFF);
        path += static_cast<char16_t>(value.size() >> 16);
        path += value;
    }
    return path;
}

}  // namespace

TBRecordRow* TBDSVUtils::AsRecordRow(TBTableRow* row)
{
    return row && row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<TBRecordRow*>(row) : nullptr;
}

void TBDSVUtils::StartupPanel(int16 keepSelection, int16 draw, int16 synchroniseWithDocument)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession() ? GetExecutionContextSession()->QueryWorkspace()
                                                                      : nullptr);
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBDSVGroupOptions> group(this, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBRecordList> projectRecords(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBDSVRecordOrganizer> organizer(this, IID_ITBDSVRECORDORGANIZER);
    if (!workspace || !search || !table || !cache || !project || !group || !projectRecords || !organizer) return;
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences) return;
    NameUnnamedSortCriteria();
    if (synchroniseWithDocument && preferences->IsContentTracking()) {
        const UIDRef front = DocumentManager::Get().GetFrontDocument();
        InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
        if (front.GetDataBase() && manager) manager->NewSynchroniseWithDocument(front);
    }
    InterfacePtr<ITBRecordList> records(QueryDSVRecords());
    if (!records) return;
    // With the selection the open groups are kept: a selected record in a closed group would
    // not be in the table to be selected again.
    TBTableSelection selection;
    TBGroupStateSaver groups;
    const bool keepGroups = keepSelection && group->CountCriteria() > 0;
    if (keepSelection) selection.Save(table, 0);
    if (keepGroups) groups.Save(table);
    if (cache->IsActive()) {
        // Only a grouped view whose cache holds groups keeps the cached rows, with their
        // groups opened as they were cached: grouping again costs more than reading them.
        bool16 hasGroups = kFalse;
        RebuildColumns();
        cache->PopulateTable(hasGroups);
        if (!hasGroups || group->CountCriteria() == 0) {
            PopulateWith(records, 1, 1, 1, 0);
            Cache();
        }
    } else {
        PopulateWith(records, 1, 1, 1, 0);
    }
    search->ApplyIfNeeded();
    if (keepGroups) groups.Restore(project, table);
    if (keepSelection) selection.Apply(table);
    if (draw) Draw();
}

void TBDSVUtils::NameUnnamedSortCriteria()
{
    // A criterion read back from an older workspace holds only its field's position among
    // the definitions of that time; named now, it follows its field when the definitions
    // change.
    InterfacePtr<ITBDSVSortOptions> sort(this, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!sort || !definitions) return;
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria = sort->GetCriteriaList();
    bool named = false;
    for (ITBDSVSortOptions::SortCriteria& criterion : criteria) {
        if (!criterion.fName.empty() || criterion.fIndex < 0) continue;
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(criterion.fIndex));
        if (!definition) continue;
        criterion.fName = definition->GetName();
        named = true;
    }
    if (named) sort->SetCriteriaList(criteria);
}

void TBDSVUtils::PopulateWith(ITBRecordList* records, int16 applyFilter, int16 applyStatusFilters, int16 organise,
                              int16 quiet)
{
    InterfacePtr<ITBProject> project(QueryProject());
    if (!quiet) ++fPopulateCount;
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVRecordOrganizer> organizer(this, IID_ITBDSVRECORDORGANIZER);
    if (!records || !table || !organizer) return;
    if (applyFilter || applyStatusFilters) {
        InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
        InterfacePtr<ITBDSVAdvancedFilterOptions> statusFilters(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
        if (!filter || !statusFilters) return;
        // A filter or status filter that nothing switches on passes every record: the walk
        // is left out rather than asking each record.
        const bool statusInUse = applyStatusFilters && statusFilters->IsFunctional();
        const bool filterInUse = applyFilter && filter->GetParameterCount() > 0;
        std::vector<ITBRecord*> kept;
        kept.reserve(static_cast<size_t>(records->Length()));
        for (ITBRecord* record : *records) {
            if (statusInUse && !statusFilters->Matches(record)) continue;
            if (filterInUse && !filter->Matches(project, record)) continue;
            kept.push_back(record);
        }
        table->Create(0, static_cast<int32>(kept.size()));
        RebuildColumns();
        for (size_t i = 0; i < kept.size(); ++i) table->SetRow(static_cast<int32>(i), new TBRecordRow(kept[i]));
        if (applyFilter && filter->GetReturnType() == 1) ExpandAllGroups();
    } else {
        table->Create(0, records->Length());
        RebuildColumns();
        int32 i = 0;
        for (ITBRecord* record : *records) table->SetRow(i++, new TBRecordRow(record));
    }
    if (organise) {
        organizer->GroupOrSort(quiet ? kTrue : kFalse);
        // Grouping a large view costs more than reading its rows back, so the next start
        // shows the cached groups instead of grouping again.
        if (IsGrouped()) Cache();
    }
    if (!quiet) NotifyVersionPanelUpdate();
    HidePlaceHolderOnlyFields();
}

bool16 TBDSVUtils::IsLoaded()
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    return project && project->IsLoaded() && columns && columns->Length() > 0 ? kTrue : kFalse;
}

void TBDSVUtils::DoUpdates(int32 reasons)
{
    if (reasons == kRedrawOnly) return Draw();
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVRecordOrganizer> organizer(this, IID_ITBDSVRECORDORGANIZER);
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    if (!table || !organizer || !search || !project || !cache) return;

    if (cache->GetState() == 1) {
        // A locked or trimmed view keeps its cached rows: only records that went or columns
        // that changed make it read them again.
        if (reasons & (kPurged | kFieldDefinitions)) {
            TBGroupStateSaver groups;
            groups.Save(table);
            TBTableSelection selection;
            selection.Save(table, 0);
            bool16 hasGroups = kFalse;
            cache->PopulateTable(hasGroups);
            search->SetApplied(kFalse);
            if (IsSorted() || IsGrouped()) organizer->GroupOrSort(kFalse);
            selection.Apply(table);
            if (IsGrouped()) Cache();
            groups.Restore(project, table);
        }
    } else {
        bool rebuild = (reasons & (kPurged | kFieldDefinitions | kRecordSet)) != 0 ||
                       ((reasons & kContents) && (IsGrouped() || IsSorted()));
        if (!rebuild) {
            InterfacePtr<ITBDSVAdvancedFilterOptions> status(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
            if (!status) return;
            rebuild = (status->IsLibraryFilterFunctional() && (reasons & kLibraryStatus)) ||
                      (status->IsPlacedFilterFunctional() && (reasons & kPlacedCounts)) ||
                      (status->IsFieldStatusFilterFunctional() && (reasons & (kDocumentStates | kPlacedCounts))) ||
                      (status->IsSynchroniseFilterFunctional() &&
                       (reasons & (kRecordSet | kContents | kFieldDefinitions | kPurged)));
        }
        if (rebuild) {
            TBGroupStateSaver groups;
            groups.Save(table);
            TBTableSelection selection;
            selection.Save(table, 0);
            InterfacePtr<ITBRecordList> records(QueryDSVRecords());
            if (!records) return;
            PopulateWith(records, 1, 1, 1, 0);
            groups.Restore(project, table);
            selection.Apply(table);
            if (IsGrouped()) Cache();
        }
    }
    search->ApplyIfNeeded();
    Draw();
}

ITBRecordList* TBDSVUtils::QueryDSVRecords()
{
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    if (!search || !cache) return nullptr;
    // The next ApplyIfNeeded searches the fresh rows again.
    search->SetApplied(kFalse);
    if (cache->IsPermanent()) return cache->QueryCachedProducts();
    InterfacePtr<ITBProject> project(QueryProject());
    return project ? project->QueryDisplayRecords() : nullptr;
}

ITBRecordList* TBDSVUtils::QueryAllRecords() const
{
    InterfacePtr<ITBRecordList> list(NewRecordList());
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!list || !table) return nullptr;
    for (TBTableRow* row : table->GetRows()) {
        if (!row || row->GetParent()) continue;
        // Asked at every paint of a filtered panel: a record row is told by its type alone,
        // without a failing cast to a group first.
        auto* group = row->GetRowType() == TBTableRow::kTwistableRow ? dynamic_cast<TBGroupRow*>(row) : nullptr;
        if (group) {
            TBRefCountedList<ITBRecord> inside;
            group->GetProductsInto(inside, 1);
            for (int32 i = 0; i < inside.Length(); ++i) list->Append(inside.GetAt(static_cast<uint32>(i)));
        } else if (TBRecordRow* record = TBDSVUtils::AsRecordRow(row)) {
            if (record->GetRecord()) list->Append(record->GetRecord());
        }
    }
    return list.forget();
}

void TBDSVUtils::ExpandAllGroups()
{
    if (!IsGrouped()) return;
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVRecordOrganizer> organizer(this, IID_ITBDSVRECORDORGANIZER);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBRecordList> all(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBDSVGroupOptions> group(this, IID_ITBDSVGROUPOPTIONS);
    // The rows were just made from records: there are no group rows to take away yet.
    if (!table || !organizer || !project || !all || !group) return;
    const auto& levels = group->GetCriteriaList();
    // The records shown, then, for each of them in order, the project's other records of its
    // group, found by the group's key rather than by comparing every pair.
    std::vector<ITBRecord*> shown;
    std::unordered_set<const ITBRecord*> taken;
    for (int32 i = 0; TBTableRow* row = table->GetRow(i); ++i) {
        TBRecordRow* recordRow = TBDSVUtils::AsRecordRow(row);
        if (!recordRow || !recordRow->GetRecord()) continue;
        shown.push_back(recordRow->GetRecord());
        taken.insert(recordRow->GetRecord());
    }
    std::unordered_map<std::u16string, std::vector<ITBRecord*>> remaining;
    // A record lacking a level's field falls into every group below the levels it has:
    // such records are gathered apart and offered to each shown record in turn.
    std::vector<std::pair<std::u16string, ITBRecord*>> partial;
    for (ITBRecord* record : *all) {
        if (taken.count(record)) continue;
        bool complete = true;
        std::u16string path = GroupPath(record, levels, complete);
        if (complete)
            remaining[path].push_back(record);
        else
            partial.emplace_back(std::move(path), record);
    }
    std::vector<ITBRecord*> collected;
    for (ITBRecord* record : shown) {
        for (auto& [prefix, other] : partial) {
            if (!other || !IsInSameGroup(record, other)) continue;
            collected.push_back(other);
            other = nullptr;
        }
        bool complete = true;
        const std::u16string path = GroupPath(record, levels, complete);
        if (!complete) continue;
        const auto found = remaining.find(path);
        if (found == remaining.end()) continue;
        collected.insert(collected.end(), found->second.rbegin(), found->second.rend());
        remaining.erase(found);
    }
    shown.insert(shown.end(), collected.begin(), collected.end());
    table->Create(0, static_cast<int32>(shown.size()));
    RebuildColumns();
    for (size_t i = 0; i < shown.size(); ++i) table->SetRow(static_cast<int32>(i), new TBRecordRow(shown[i]));
}

bool16 TBDSVUtils::IsInSameGroup(ITBRecord* a, ITBRecord* b) const
{
    InterfacePtr<ITBDSVGroupOptions> group(this, IID_ITBDSVGROUPOPTIONS);
    if (!a || !b || !group) return kFalse;
    for (const ITBDSVGroupOptions::GroupCriteria& level : group->GetCriteriaList()) {
        const ITBField* first = a->GetFieldByName(level.fField);
        if (!first) return kTrue;
        const ITBField* second = b->GetFieldByName(level.fField);
        if (!second) continue;
        // As grouping tells groups apart: without regard to case.
        if (UnicodeUtils::FoldCase(first->GetFormattedContent().Units()) !=
            UnicodeUtils::FoldCase(second->GetFormattedContent().Units()))
            return kFalse;
    }
    return kTrue;
}

void TBDSVUtils::CountRecordsAndGroups(int& records, int& groups)
{
    records = 0;
    groups = 0;
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    const uint64 stamp = TBTableRow::GetTreeStamp();
    if (fCountedTable == table.get() && fCountedStamp == stamp) {
        records = fCountedRecords;
        groups = fCountedGroups;
        return;
    }
    // Read through the row array: asking for the changeable list would move the stamp.
    TBTableRow* const* rows = table->GetRowArray();
    const int32 count = table->GetNumberOfRows();
    for (int32 i = 0; i < count; ++i) {
        TBTableRow* row = rows[i];
        if (!row || row->GetParent()) continue;
        // A record row is told by its type alone, without a failing cast to a group first.
        auto* group = row->GetRowType() == TBTableRow::kTwistableRow ? dynamic_cast<TBGroupRow*>(row) : nullptr;
        if (group) {
            ++groups;
            int32 plain = 0;
            int32 twistable = 0;
            group->CountAllChildren(plain, twistable);
            records += plain;
            groups += twistable;
        } else if (TBDSVUtils::AsRecordRow(row)) {
            ++records;
        }
    }
    fCountedTable = table.get();
    fCountedStamp = stamp;
    fCountedRecords = records;
    fCountedGroups = groups;
}

bool16 TBDSVUtils::ContainsRecord(const PMString& uniqueIdentifier)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return kFalse;
    for (TBTableRow* row : table->GetRows()) {
        if (TBRecordRow* record = TBDSVUtils::AsRecordRow(row)) {
            if (record->GetRecord() && record->GetRecord()->GetUniqueIdentifier() == uniqueIdentifier) return kTrue;
        } else if (auto* group = dynamic_cast<TBGroupRow*>(row)) {
            if (group->HoldsProduct(uniqueIdentifier)) return kTrue;
        }
    }
    return kFalse;
}

void TBDSVUtils::GetAllGroups(K2Vector<TBGroupRow*>& groups) const
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    // Top-level groups with all their groups below: the table also lists the open ones
    // among those, which would be visited twice.
    for (TBTableRow* row : table->GetRows()) {
        auto* group = dynamic_cast<TBGroupRow*>(row);
        if (!group || group->GetParent()) continue;
        groups.push_back(group);
        group->GetGroupsInto(groups, 1);
    }
}

bool16 TBDSVUtils::SynchronizeGroupGeometry()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    InterfacePtr<ITBProject> project(QueryProject());
    if (!cache || !project) return kFalse;
    K2Vector<TBGroupRow*> groups;
    GetAllGroups(groups);
    if (groups.empty()) return kTrue;
    PMString title("0x53500kTBSynchroniseFileSysTextKey");
    title.Translate();
    RangeProgressBar progress(title, 0, groups.Length(), kFalse, kTrue);
    for (int32 i = 0; i < groups.Length() && !progress.WasCancelled(); ++i) {
        progress.SetPosition(i);
        groups[static_cast<size_t>(i)]->UpdateHasGeometryFlag(project.get());
    }
    Draw();
    Cache();
    return kFalse;
}

void TBDSVUtils::RebuildColumns()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!table || !views || !definitions) return;
    K2Vector<ITBDSVFieldView*> visible;
    views->GetVisible(visible);
    const bool combined = project->IsCombined() != kFalse;
    InterfacePtr<ITBExternalDataManager> sources(project, IID_ITBEXTERNALDATAMANAGER);
    table->SetNumberOfColumns(visible.Length());
    for (int32 i = 0; i < visible.Length(); ++i) {
        const ITBDSVFieldView* view = visible[static_cast<size_t>(i)];
        table->SetColumn(view->GetName(), view->GetWidth(), i);
        const ITBFieldDefinition* definition = definitions->GetByName(view->GetName());
        if (!definition) continue;
        table->SetKey(i, definition->IsKeyField() ? 1 : 0);
        table->SetCustom(i, definition->IsCustomField() ? 1 : 0, definition->GetDrawCommands());
        table->SetDrawFlags(i, definition->IsCreated() ? 1 : 0);
        if (combined && sources && definition->GetName() == sources->GetDataSourceFieldName())
            table->SetDrawFlags(i, 2);
    }
}

void TBDSVUtils::AdoptFieldDefinitions(ITBFieldDefinitionList* definitions)
{
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    if (!definitions || !columns) return;
    // A sort criterion carries its field's name from creation; one read back from an older
    // workspace holds only the field's position among the definitions it was made with.
    // Columns move, so their order says nothing about which field a position meant.
    InterfacePtr<ITBDSVSortOptions> sort(this, IID_ITBDSVSORTOPTIONS);
    std::vector<std::pair<PMString, bool16>> sortFields;
    if (sort) {
        for (const ITBDSVSortOptions::SortCriteria& criterion : sort->GetCriteriaList()) {
            PMString name = criterion.fName;
            if (name.empty() && criterion.fIndex >= 0) {
                const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(criterion.fIndex));
                if (definition) name = definition->GetName();
            }
            sortFields.emplace_back(name, criterion.fAscending);
        }
    }

    for (int32 i = columns->Length() - 1; i >= 0; --i)
        if (!definitions->GetByName(columns->GetByIndex(i)->GetName())) columns->RemoveAt(i);
    Utils<ITBClassFactory> factory;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition || columns->GetByName(definition->GetName())) continue;
        ITBDSVFieldView* column = factory ? factory->NewFieldView() : nullptr;
        if (!column) continue;
        column->SetName(definition->GetName());
        column->SetVisible(kTrue);
        columns->Append(column);
    }

    InterfacePtr<ITBDSVGroupOptions> group(this, IID_ITBDSVGROUPOPTIONS);
    if (!group) return;
    for (const ITBDSVGroupOptions::GroupCriteria& level : group->GetCriteriaList()) {
        if (definitions->GetByName(level.fField)) continue;
        Ungroup();
        break;
    }

    if (!sort) return;
    K2Vector<ITBDSVSortOptions::SortCriteria> kept;
    for (const auto& [name, ascending] : sortFields) {
        const int32 index = name.empty() ? -1 : definitions->GetIndexByName(name);
        if (index < 0) continue;
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fIndex = index;
        criterion.fAscending = ascending;
        criterion.fName = definitions->GetByIndex(static_cast<uint32>(index))->GetName();
        kept.push_back(criterion);
    }
    if (!(kept == sort->GetCriteriaList())) sort->SetCriteriaList(kept);

    if (columns->GetHeaderCount() > definitions->Length()) columns->SetHeaderCount(definitions->Length());
}
