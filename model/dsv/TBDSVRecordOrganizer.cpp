#include "TBDSVRecordOrganizer.h"

#include "ITBCommands.h"
#include "ITBDSVCache.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTextOptions.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TBLanguageCollator.h"
#include "TBRecordRow.h"
#include "TBRowOrder.h"

#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

REGISTER_IMPLEMENTATION(TBDSVRecordOrganizer, kTBDSVRecordOrganizerImpl)

namespace {

// The key that keeps a level's records in data-source order before grouping.
const PMString kSortAsFileKey("0x53500kTBSortAsFilePriorToGroupTextKey");
constexpr int32 kMaxMatchedLevels = 999;

// Everything one sort needs from the view: its table, sort criteria and the project's
// field definitions, with one collator per field language made for this sort only.
class SortContext {
public:
    explicit SortContext(ITBDSVUtils* utils)
    {
        if (!utils) return;
        fTable = InterfacePtr<ITBTableController>(utils->QueryTableController());
        fProject = InterfacePtr<ITBProject>(utils->QueryProject());
        if (fProject) fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
    }

    bool IsComplete() const { return fTable && fDefinitions; }
    ITBTableController* Table() const { return fTable.get(); }
    ITBFieldDefinitionList* Definitions() const { return fDefinitions.get(); }
    ITBProject* Project() const { return fProject.get(); }

    // The criteria of the sort or grouping, each field's language resolved once.
    std::vector<TBRowOrder::Criterion> Criteria(const K2Vector<ITBDSVSortOptions::SortCriteria>& list, bool grouping)
    {
        std::vector<TBRowOrder::Criterion> criteria;
        for (const auto& entry : list) {
            TBRowOrder::Criterion criterion;
            criterion.fField = entry.fIndex;
            criterion.fAscending = entry.fAscending != kFalse;
            criterion.fEmptyLast = grouping;
            const ITBFieldDefinition* definition =
                entry.fIndex >= 0 ? fDefinitions->GetByIndex(static_cast<uint32>(entry.fIndex)) : nullptr;
            if (definition) {
                const auto type = definition->GetType();
                criterion.fNumeric = type == ITBFieldDefinition::kNumeric || type == ITBFieldDefinition::kDateTime;
                if (!criterion.fNumeric) criterion.fCollator = CollatorFor(definition->GetTextOptions().GetLanguage());
            }
            criteria.push_back(criterion);
        }
        return criteria;
    }

private:
    // Nil for a field without a language or with one the session does not know: such text
    // compares without regard to case.
    const icu::Collator* CollatorFor(const PMString& languageName)
    {
        if (languageName.IsEmpty()) return nullptr;
        const std::string name = languageName.GetUTF8String();
        if (auto found = fCollators.find(name); found != fCollators.end()) return found->second.get();
        std::unique_ptr<icu::Collator>& collator = fCollators[name];
        collator = TBLanguageCollator::Create(languageName);
        return collator.get();
    }

    InterfacePtr<ITBTableController> fTable;
    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
    std::map<std::string, std::unique_ptr<icu::Collator>> fCollators;
};

TBGroupRow* AsGroup(TBTableRow* row)
{
    return row && row->GetRowType() == TBTableRow::kTwistableRow ? dynamic_cast<TBGroupRow*>(row) : nullptr;
}

TBRecordRow* AsRecordRow(TBTableRow* row)
{
    return row && row->GetRowType() == TBTableRow::kPlainRow ? dynamic_cast<TBRecordRow*>(row) : nullptr;
}

PMString LowerPath(const TBGroupRow* group)
{
    PMString path = group->DescribeAsString();
    path.ToLower();
    return path;
}

// Sorts each level only within the runs of equal values (letter case ignored) of the
// levels above it. `starts[i]` becomes the first grouping level at which the row at
// `base + i` begins a new group (no lower than its current value); rows that begin no group
// keep theirs.
void SuperSort(TBTableRow** base, TBTableRow** first, TBTableRow** last,
               const std::vector<TBRowOrder::Criterion>& criteria, const std::vector<int32>& groupFields,
               size_t groupLevels, size_t level, std::vector<int32>& starts)
{
    if (first == last || level >= criteria.size()) return;
    const bool grouping = level < groupLevels;
    const bool deeper = level + 1 < criteria.size();
    const std::vector<size_t> ends =
        TBRowOrder::SortIntoRuns(first, last, {criteria[level]}, grouping || deeper ? groupFields[level] : -1);
    size_t begin = 0;
    for (const size_t end : ends) {
        if (grouping) {
            int32& start = starts[static_cast<size_t>(first - base) + begin];
            start = std::min(start, static_cast<int32>(level));
        }
        if (deeper) SuperSort(base, first + begin, first + end, criteria, groupFields, groupLevels, level + 1, starts);
        begin = end;
    }
}

// Dissolves the single empty sub-groups at and below `row` in the tree alone; the table is
// brought in line once afterwards, since finding and moving rows in it for every dissolved
// group takes time quadratic in the rows. Answers whether anything was dissolved.
bool ProcessChildAssimilation(TBTableRow* row, K2Vector<TBTableRow*>& removed, bool recurse)
{
    TBGroupRow* group = AsGroup(row);
    if (!group) return false;
    bool changed = false;
    // A chain of single empty sub-groups collapses into the top group.
    while (group->CountChildren() == 1) {
        TBGroupRow* child = AsGroup(group->GetChild(0));
        if (!child || !child->GetGroupValue().IsEmpty()) break;
        child->AddRef();
        group->DeleteChild(child);
        group->AdoptChildren(child);
        group->SetExpanded(child->GetExpanded());
        removed.Append(child);  // keeps the reference taken above
        changed = true;
    }
    if (!recurse) return changed;
    for (TBTableRow* child : group->GetChildren()) changed = ProcessChildAssimilation(child, removed, true) || changed;
    return changed;
}

}  // namespace

void TBDSVRecordOrganizer::GroupOrSort(bool16 expandAll)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (utils && utils->IsGrouped())
        Group(expandAll);
    else
        Sort();
}

void TBDSVRecordOrganizer::Sort()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return;
    InterfacePtr<ITBDSVSortOptions> options(this, IID_ITBDSVSORTOPTIONS);
    SortContext context(utils.get());
    const bool complete = options && context.IsComplete();
    const std::vector<TBRowOrder::Criterion> criteria =
        complete ? context.Criteria(options->GetCriteriaList(), false) : std::vector<TBRowOrder::Criterion>();
    // A flat table has no groups to take out; finding that out in a pass of its own over a
    // million scattered rows took 17 ms, a fifth of their sort.
    if (complete) {
        auto& rows = table->GetRows();
        if (TBRowOrder::SortPlainRows(rows.data(), rows.data() + rows.size(), criteria)) return;
    }
    const bool16 hadComponents = PurgeGroups(nullptr);
    if (!complete) return;
    auto& rows = table->GetRows();
    TBRowOrder::Sort(rows.data(), rows.data() + rows.size(), criteria);
    if (hadComponents) InsertComponents(table.get());
}

void TBDSVRecordOrganizer::PartialSort()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVSortOptions> options(this, IID_ITBDSVSORTOPTIONS);
    SortContext context(utils.get());
    if (!options || !context.IsComplete()) return;
    ITBTableController* table = context.Table();
    K2Vector<TBGroupRow*> groups;
    for (TBTableRow* row : table->GetRows()) {
        if (TBGroupRow* group = AsGroup(row); group && !group->GetParent()) {
            groups.Append(group);
            group->GetGroupsInto(groups, 1);
        }
    }
    const std::vector<TBRowOrder::Criterion> criteria = context.Criteria(options->GetCriteriaList(), false);
    for (TBGroupRow* group : groups) {
        if (group->IsGroupOfGroups() || group->CountChildren() < 2) continue;
        auto& children = group->GetChildren();
        TBRowOrder::Sort(children.data(), children.data() + children.size(), criteria);
        // The exposed children of an expanded group follow it in the table in child order.
        if (!group->IsExpanded() || !group->IsExposed()) continue;
        const int32 at = table->IndexOfRow(group);
        auto& rows = table->GetRows();
        for (int32 i = 0; i < group->CountChildren() && at + 1 + i < static_cast<int32>(rows.size()); ++i)
            rows[static_cast<size_t>(at + 1 + i)] = group->GetChild(i);
    }
}

bool16 TBDSVRecordOrganizer::PurgeGroups(ExpansionStates* states)
{
    bool16 hadComponents = kFalse;
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return hadComponents;
    auto& rows = table->GetRows();
    // Leaving rows are marked and the list is compacted once: taking each out where it
    // stands would shift every later row, and a table of many opened groups would take
    // time quadratic in its rows.
    // The positions of the leaving rows, last first; a flat table has none and is left as
    // it is.
    std::vector<size_t> leaving;
    K2Vector<TBTableRow*> kept;
    // From the end, so that a subgroup is emptied before the group holding it.
    for (size_t i = rows.size(); i-- > 0;) {
        TBTableRow* row = rows[i];
        if (!row) continue;
        if (row->GetRowType() == TBTableRow::kUncountedRow) {
            leaving.push_back(i);
            hadComponents = kTrue;
            continue;
        }
        TBGroupRow* group = AsGroup(row);
        if (!group) continue;
        if (group->IsExpanded())
            group->ReleaseChildren();
        else
            group->MoveChildren(kept);
        if (states && group->IsExpanded()) states->Append({LowerPath(group), group->GetExpanded()});
        leaving.push_back(i);
    }
    if (!leaving.empty()) {
        size_t at = leaving.back();
        for (size_t i = at; i < rows.size(); ++i) {
            TBTableRow* row = rows[i];
            if (leaving.empty() || leaving.back() != i) {
                rows[at++] = row;
                continue;
            }
            leaving.pop_back();
            // A group's parent let go of it above; a component row's parent has not.
            if (TBTwistableTableRow* parent = row->GetParent()) parent->DeleteChild(row);
            row->Release();
        }
        rows.resize(at);
    }
    for (TBTableRow* row : kept) {
        if (AsRecordRow(row)) {
            table->AppendNoAddRef(row);
        } else if (TBGroupRow* group = AsGroup(row)) {
            if (states && group->IsExpanded()) states->Append({LowerPath(group), group->GetExpanded()});
            group->Release();
        } else {
            // The component rows of a record inside a collapsed group.
            if (row->GetRowType() == TBTableRow::kUncountedRow) hadComponents = kTrue;
            row->Release();
        }
    }
    return hadComponents;
}

bool16 TBDSVRecordOrganizer::Group(bool16 expandAll)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return kTrue;
    ExpansionStates states;
    const bool16 hadComponents = PurgeGroups(&states);
    std::sort(states.begin(), states.end(),
              [](const auto& a, const auto& b) { return a.first.Units() < b.first.Units(); });

    InterfacePtr<ITBDSVGroupOptions> groupOptions(this, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVSortOptions> sortOptions(this, IID_ITBDSVSORTOPTIONS);
    SortContext context(utils.get());
    if (!groupOptions || !sortOptions || !context.IsComplete() || groupOptions->CountCriteria() == 0) return kTrue;
    ITBFieldDefinitionList* definitions = context.Definitions();

    // Levels: the key field's position, the sort position, and the level's key name.
    const auto& levels = groupOptions->GetCriteriaList();
    std::vector<int32> levelFields;
    std::vector<PMString> groupKeys;
    K2Vector<ITBDSVSortOptions::SortCriteria> grouping;
    bool partialSortNeeded = false;
    for (int32 i = 0; i < levels.Length(); ++i) {
        const auto& level = levels[static_cast<size_t>(i)];
        const int32 field = std::max(definitions->GetIndexByName(level.fField), 0);
        int32 sortField = field;
        if (!level.fSort.IsEmpty()) {
            if (const int32 named = definitions->GetIndexByName(level.fSort); named >= 0) {
                sortField = named;
                partialSortNeeded = true;
            } else if (level.fSort == kSortAsFileKey) {
                sortField = -1;
                partialSortNeeded = true;
            }
        }
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fIndex = sortField;
        criterion.fAscending = level.fAscending;
        criterion.fGroupIndex = field;
        grouping.Append(criterion);
        levelFields.push_back(field);
        groupKeys.push_back(groupOptions->GetGroupKey(i + 1));
    }
    for (const auto& extra : sortOptions->GetCriteriaList()) {
        const bool taken = std::any_of(grouping.begin(), grouping.end(),
                                       [&extra](const auto& c) { return c.fIndex == extra.fIndex; });
        if (taken) continue;
        ITBDSVSortOptions::SortCriteria criterion = extra;
        criterion.fGroupIndex = extra.fIndex;
        grouping.Append(criterion);
    }
    std::vector<int32> groupFields;
    for (const auto& criterion : grouping) groupFields.push_back(criterion.fGroupIndex);
    auto& rows = table->GetRows();
    const size_t levelCount = levelFields.size();
    // Which level's group each sorted row begins, read off the sort's own runs: reading every
    // row's values again to tell groups apart would cost as much as the sort.
    std::vector<int32> starts(rows.size(), static_cast<int32>(levelCount));
    SuperSort(rows.data(), rows.data(), rows.data() + rows.size(), context.Criteria(grouping, true), groupFields,
              levelCount, 0, starts);

    const int32 matched = PurgeUnwanted(groupOptions.get(), table.get(), starts);

    // Build the group rows over the sorted record rows.
    std::vector<TBGroupRow*> currentGroups(levelCount, nullptr);
    // The rows go into a fresh list in one pass: putting group rows in, or taking collapsed
    // groups' records out, where they stand would shift every later row each time.
    ITBTableController::RowList sorted;
    sorted.swap(rows);
    rows.reserve(sorted.size());
    size_t next = 0;
    for (; next < sorted.size() && sorted[next]; ++next) {
        TBTableRow* row = sorted[next];
        TBGroupRow* parent = nullptr;
        TBRecordRow* recordRow = AsRecordRow(row);
        if (recordRow) {
            ITBRecord* record = recordRow->GetRecord();
            for (size_t j = static_cast<size_t>(matched); j < levelCount; ++j) {
                if (currentGroups[j] && static_cast<int32>(j) < starts[next]) {
                    parent = currentGroups[j];
                    continue;
                }
                for (size_t deeper = j + 1; deeper < levelCount; ++deeper) currentGroups[deeper] = nullptr;
                PMString label = TBRowOrder::FieldText(row, levelFields[j]);
                ITBDSVGroupOptions::GroupCriteria criteria;
                const PMString& fieldName = levels[j].fField;
                if (groupOptions->GetCriteria(fieldName, criteria) && record)
                    if (const ITBField* display = record->GetFieldByName(criteria.fDisplay))
                        label = display->GetFormattedContent();
                auto* group = new TBGroupRow(label, groupKeys[j], 0);
                if (parent) parent->AddChild(group);
                currentGroups[j] = group;
                parent = group;
                group->SetExpanded(TBTwistableTableRow::kCollapsed);
                if (!expandAll && !states.empty()) {
                    const PMString path = LowerPath(group);
                    const auto found = std::lower_bound(
                        states.begin(), states.end(), path,
                        [](const auto& entry, const PMString& key) { return entry.first.Units() < key.Units(); });
                    if (found != states.end() && found->first == path) group->SetExpanded(found->second);
                }
                if (expandAll && !group->IsExpanded()) group->SetExpanded(TBTwistableTableRow::kSnapExpanded);
                if (group->IsExposed()) {
                    group->AddRef();
                    rows.push_back(group);
                }
            }
        }
        if (parent && parent->IsExpanded() && parent->IsExposed()) {
            parent->AddChild(row);
            rows.push_back(row);
        } else if (parent) {
            row->SetSelected(0);
            parent->AddChild(row);
            row->Release();  // the table's reference; the group holds its own
        } else {
            rows.push_back(row);
        }
    }
    // Grouping stops at the first nil entry, as the table's walks do; what follows stays.
    rows.insert(rows.end(), sorted.begin() + static_cast<std::ptrdiff_t>(next), sorted.end());
    if (partialSortNeeded) PartialSort();
    if (groupOptions->GetHideSingleEmptyGroups() || utils->IsCombined()) PurgeSingletonGroups();
    if (hadComponents) InsertComponents(table.get());
    return kTrue;
}

int32 TBDSVRecordOrganizer::PurgeUnwanted(ITBDSVGroupOptions* options, ITBTableController* table,
                                          std::vector<int32>& starts)
{
    const int32 count = std::min(options->CountMatchableValues(), kMaxMatchedLevels);
    if (count == 0) return 0;
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels(options->GetCriteriaList());
    std::vector<bool> named(static_cast<size_t>(count), false);
    auto& rows = table->GetRows();
    size_t kept = 0;
    // A group begun by a dropped row begins at the next row kept.
    int32 start = std::numeric_limits<int32>::max();
    for (size_t i = 0; i < rows.size(); ++i) {
        TBTableRow* row = rows[i];
        start = std::min(start, starts[i]);
        TBRecordRow* recordRow = AsRecordRow(row);
        ITBRecord* record = recordRow ? recordRow->GetRecord() : nullptr;
        bool passes = record != nullptr;
        for (int32 k = 0; k < count && passes; ++k) {
            auto& level = levels[static_cast<size_t>(k)];
            const ITBField* field = record->GetFieldByName(level.fField);
            passes = field && field->GetFormattedContent() == level.fMatchValue;
            if (!passes || named[static_cast<size_t>(k)]) continue;
            const ITBField* display = record->GetFieldByName(level.fDisplay);
            level.fMatchName = display ? display->GetFormattedContent() : PMString();
            named[static_cast<size_t>(k)] = true;
        }
        if (passes) {
            starts[kept] = start;
            start = std::numeric_limits<int32>::max();
            rows[kept++] = row;
        } else if (row) {
            row->Release();
        }
    }
    rows.resize(kept);
    starts.resize(kept);
    // The match names are the view's settings: they change by an undoable command.
    InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBDSVSetGroupOptionsCmd(options, 0));
    InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
    if (command && wanted && !(levels == options->GetCriteriaList())) {
        wanted->SetCriteriaList(levels);
        Utils<ITBCommands>()->ProcessCommand(command);
    }
    return count;
}

void TBDSVRecordOrganizer::PurgeSingletonGroups()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return;
    K2Vector<TBTableRow*> removed;
    auto& rows = table->GetRows();
    // Only top-level groups changed show their rows anew; the others keep theirs as they are.
    // Marked by position: a set of a million rows would cost more than the dissolving.
    std::vector<bool> changed(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        TBTableRow* row = rows[i];
        if (!row) break;
        if (!row->GetParent() && ProcessChildAssimilation(row, removed, true)) changed[i] = true;
    }
    if (removed.empty()) return;
    K2Vector<TBTableRow*> shown;
    shown.reserve(rows.size());
    bool skipping = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        TBTableRow* row = rows[i];
        if (!row) {
            shown.insert(shown.end(), rows.begin() + static_cast<std::ptrdiff_t>(i), rows.end());
            break;
        }
        if (row->GetParent()) {
            if (!skipping) shown.push_back(row);
            continue;
        }
        shown.push_back(row);
        skipping = changed[i];
        if (!skipping) continue;
        TBGroupRow* group = AsGroup(row);
        if (group->IsExpanded()) table->GetExposedChildren(group, shown);
    }
    // The table holds one reference per entry: the new entries take theirs before the old
    // ones let go, so no row that stays dies in between.
    for (TBTableRow* row : shown)
        if (row) row->AddRef();
    for (TBTableRow* row : rows)
        if (row) row->Release();
    rows.swap(shown);
    for (TBTableRow* row : removed) row->Release();
}

namespace {

// Every expanded record row at or below `row` shows its component rows again: in the table
// when it is there, and among its group's children, so that a collapsed group opened later
// shows them too.
void ExposeComponentsBelow(ITBTableController* table, TBTableRow* row)
{
    if (TBRecordRow* record = AsRecordRow(row)) {
        if (record->IsExpandedRecordRow()) record->ExposeComponents(table);
        return;
    }
    TBGroupRow* group = AsGroup(row);
    if (!group) return;
    // A copy: the component rows join the children being walked.
    const K2Vector<TBTableRow*> children = group->GetChildren();
    for (TBTableRow* child : children) ExposeComponentsBelow(table, child);
}

}  // namespace

void TBDSVRecordOrganizer::InsertComponents(ITBTableController* table)
{
    // The top-level rows, each visited once with everything below it, exposed or not.
    K2Vector<TBTableRow*> topLevel;
    for (TBTableRow* row : table->GetRows())
        if (row && !row->GetParent()) topLevel.push_back(row);
    for (TBTableRow* row : topLevel) ExposeComponentsBelow(table, row);
}
