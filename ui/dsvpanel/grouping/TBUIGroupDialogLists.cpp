/*
 * Fills the grouping dialog's tables of available fields and grouping levels, and brings the
 * controls of the selected level in line with them. No state is kept between calls: each operation
 * finds its widgets, the working copy and the view through the dialog again. Both tables are
 * prepared by one helper, given their rows and then redrawn. Row selection drives the rest: the
 * selected level is matched by field name to its criteria, which decide the contents of the
 * display and sort lists, the check boxes and what is enabled.
 */
#include "TBUIGroupDialogLists.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBUIColumnHeaderRow.h"
#include "TBUIGroupOptionsRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"

#include <algorithm>

namespace {

// The levels table has at least this many rows, blank ones included.
constexpr int32 kGroupListsMinimumLevelRows = 15;
constexpr int16 kGroupListsGridFlags = 15;
constexpr int32 kGroupListsRowHeight = 20;

// Clearing tells the list's observers, this dialog's among them: an empty list stays as it is.
void GroupListsClear(ITBUIUtils* utils, const WidgetID& list)
{
    if (utils->GetListLength(list) > 0) utils->ClearList(list);
}

// Field names are matched without regard to case throughout the list filling.
bool GroupListsSame(const PMString& a, const PMString& b) { return a.IsEqual(b, false); }

void GroupListsResetBar(IPMUnknown* dialog, const WidgetID& bar)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    InterfacePtr<IControlView> widget(utils ? utils->QueryWidget(bar) : nullptr);
    InterfacePtr<ICounterControlData> counter(widget, IID_ICOUNTERCONTROLDATA);
    // Zero puts the scroll position back at the start.
    if (counter) counter->SetValue(0);
}

// A one-column table with `rows` empty entries, nothing selected, titled by `titleKey`.
void GroupListsPrepare(ITBTableController* model, IControlView* view, int32 rows, const char* titleKey)
{
    // Sets the number of rows for good; the caller then puts a row object in each entry with
    // SetRow.
    model->Create(1, rows);
    model->SelectColumn(-1, kFalse);
    model->SetFlagValue(kGroupListsGridFlags);
    model->SetHeaderHeight(kGroupListsRowHeight);
    model->SetCellHeight(kGroupListsRowHeight);
    PMString title(titleKey);
    // Translated before it is wrapped, because from then on the title is passed as literal text.
    title.Translate();
    model->SetColumn(TBUIUntranslated(title), static_cast<int32>(view->GetFrame().Width().GetValue()), 0);
    model->SetColumnEnabled(0, kTrue);
    model->SetKey(0, 0);
}

}  // namespace

// Gives back the references FindTable took. A search that failed halfway is covered too, since
// each pointer is tested by itself; copying is deleted because a copy would release them twice.
TBUIGroupDialogLists::Table::~Table()
{
    if (fModel) fModel->Release();
    if (fController) fController->Release();
    if (fView) fView->Release();
}

// Needs a freshly made Table: the pointers are overwritten without releasing what they held. False
// means that the widget or one of its two controllers was not found, and the table must then not
// be used.
bool TBUIGroupDialogLists::FindTable(IPMUnknown* dialog, const WidgetID& id, Table& table)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    table.fView = utils ? utils->QueryWidget(id) : nullptr;
    if (!table.fView) return false;
    table.fModel = static_cast<ITBTableController*>(table.fView->QueryInterface(IID_ITBTABLECONTROLLER));
    table.fController = static_cast<ITBUITableController*>(table.fView->QueryInterface(IID_ITBUITABLECONTROLLER));
    return static_cast<bool>(table);
}

UIDRef TBUIGroupDialogLists::GetView(IPMUnknown* dialog)
{
    InterfacePtr<IUIDData> data(dialog, IID_IUIDDATA);
    return data ? data->Get() : UIDRef();
}

std::vector<PMString> TBUIGroupDialogLists::GetColumnNames(IPMUnknown* dialog)
{
    std::vector<PMString> names;
    const UIDRef view = GetView(dialog);
    if (!view.GetDataBase()) return names;
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    if (!columns) return names;
    const int32 count = columns->Length();
    for (int32 i = 0; i < count; ++i) {
        ITBDSVFieldView* column = columns->GetByIndex(i);
        // Stopping, rather than skipping, keeps each name's position equal to its column index,
        // which FillAvailableFields stores in its rows.
        if (!column) break;
        PMString name = column->GetName();
        // Column names are data and must not be looked up as string keys.
        name.SetTranslatable(kFalse);
        names.push_back(name);
    }
    return names;
}

TBUIColumnHeaderRow* TBUIGroupDialogLists::GetSelectedField(IPMUnknown* dialog)
{
    Table table;
    if (!FindTable(dialog, kFieldsList, table)) return nullptr;
    // The walk ends at the first index without a row. The cast relies on this table holding only
    // the rows FillAvailableFields puts there. The pointer belongs to the table, so do not keep it
    // across a refill.
    for (int32 i = 0; TBTableRow* row = table.fModel->GetRow(i); ++i)
        if (row->IsSelected()) return static_cast<TBUIColumnHeaderRow*>(row);
    return nullptr;
}

TBUIGroupOptionsRow* TBUIGroupDialogLists::GetSelectedLevelRow(IPMUnknown* dialog)
{
    Table table;
    if (!FindTable(dialog, kLevelsList, table)) return nullptr;
    // Blank rows can be selected too, so callers check for an empty field where it matters.
    for (int32 i = 0; TBTableRow* row = table.fModel->GetRow(i); ++i)
        if (row->IsSelected()) return static_cast<TBUIGroupOptionsRow*>(row);
    return nullptr;
}

// Joins the selected row to the working copy by field name, not by row number. `criteria` is
// meaningful only when a row is returned.
TBUIGroupOptionsRow* TBUIGroupDialogLists::GetSelectedLevel(IPMUnknown* dialog,
                                                            ITBDSVGroupOptions::GroupCriteria& criteria)
{
    InterfacePtr<ITBDSVGroupOptions> options(dialog, IID_ITBDSVGROUPOPTIONS);
    TBUIGroupOptionsRow* row = GetSelectedLevelRow(dialog);
    if (!options || !row || row->GetField().IsEmpty()) return nullptr;
    return options->GetCriteria(row->GetField(), criteria) ? row : nullptr;
}

void TBUIGroupDialogLists::Refresh(const Table& table)
{
    table.fController->UpdateScrollBars();
    table.fController->ForceRedraw(nullptr, kTrue);
}

void TBUIGroupDialogLists::FillAvailableFields(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    Table table;
    if (!utils || !FindTable(dialog, kFieldsList, table)) return;
    PMString filter = TBUIUntranslated(utils->GetText(kFilterBox));
    // Filter and names are both put in upper case, so the search finds the text anywhere in a name
    // whatever its case.
    filter.ToUpper();
    GroupListsResetBar(dialog, WidgetID(static_cast<uint32>(table.fModel->GetControlViewClassID())));

    // A filtered row's number no longer tells its column, so the column index travels with the
    // name. With columns Name, City, Price and the filter "c", rows 0 and 1 carry indices 1 and 2.
    struct Kept {
        int32 fIndex;
        PMString fName;
    };
    std::vector<Kept> kept;
    const std::vector<PMString> names = GetColumnNames(dialog);
    for (int32 i = 0; i < static_cast<int32>(names.size()); ++i) {
        PMString upper = names[i];
        upper.ToUpper();
        if (filter.IsEmpty() || upper.IndexOfString(filter) >= 0) kept.push_back({i, names[i]});
    }
    GroupListsPrepare(table.fModel, table.fView, static_cast<int32>(kept.size()), "0x53500KTBFieldsAvailableTextKey");
    // The new rows are in column order, so no sort mark may remain.
    table.fModel->SetSortCriteria({});
    const UIDRef view = GetView(dialog);
    for (int32 row = 0; row < static_cast<int32>(kept.size()); ++row)
        table.fModel->SetRow(row, new TBUIColumnHeaderRow(kept[row].fIndex, kept[row].fName, view));
    table.fModel->SelectRow(-1, kFalse);
    Refresh(table);
}

// Sorts the model's own row list in place, so only the order changes and the row objects stay the
// same. The caller keeps `position` between calls: starting from 0, three calls give ascending,
// descending and column order, and the fourth is ascending again.
void TBUIGroupDialogLists::SortAvailableFields(IPMUnknown* dialog, int32& position)
{
    Table table;
    if (!FindTable(dialog, kFieldsList, table)) return;
    ITBTableController::RowList& rows = table.fModel->GetRows();
    auto name = [](TBTableRow* row) { return static_cast<TBUIColumnHeaderRow*>(row)->GetName(); };
    auto index = [](TBTableRow* row) { return static_cast<TBUIColumnHeaderRow*>(row)->GetColumnIndex(); };
    K2Vector<ITBDSVSortOptions::SortCriteria> marks;
    ITBDSVSortOptions::SortCriteria mark;
    if (position == 0 || position == 1) {
        const bool ascending = position == 0;
        std::stable_sort(rows.begin(), rows.end(), [&](TBTableRow* a, TBTableRow* b) {
            const int32 order = name(a).Compare(kFalse, name(b));
            return ascending ? order < 0 : order > 0;
        });
        mark.fIndex = 0;
        mark.fAscending = ascending ? kTrue : kFalse;
        marks.push_back(mark);
    } else {
        // Column order is restored from the index stored in each row; `marks` stays empty, which
        // clears the sort mark.
        std::stable_sort(rows.begin(), rows.end(), [&](TBTableRow* a, TBTableRow* b) { return index(a) < index(b); });
    }
    position = (position + 1) % 3;
    table.fModel->SetSortCriteria(marks);
    Refresh(table);
}

// Replaces all rows from the working copy and leaves none selected, so a caller that wants a level
// selected must select it again. `reset` also moves the scroll bar to the top.
void TBUIGroupDialogLists::RebuildLevelsList(IPMUnknown* dialog, bool16 reset)
{
    InterfacePtr<ITBDSVGroupOptions> options(dialog, IID_ITBDSVGROUPOPTIONS);
    Table table;
    if (!options || !FindTable(dialog, kLevelsList, table)) return;
    if (reset) GroupListsResetBar(dialog, kLevelsScrollBar);
    const K2Vector<ITBDSVGroupOptions::GroupCriteria>& levels = options->GetCriteriaList();
    const int32 n = levels.Length();
    // Row 0 is blank and level j sits in row j + 1, hence n + 1. With 3 levels there are 15 rows:
    // blank row 0, levels in 1 to 3 and blanks in 4 to 14. With 15 levels there are 16 rows and no
    // blanks after them.
    const int32 rows = std::max(n + 1, kGroupListsMinimumLevelRows);
    GroupListsPrepare(table.fModel, table.fView, rows, "0x53500KTBGroupingConfigurationTextKey");
    table.fModel->SetRow(0, new TBUIGroupOptionsRow());
    TBUIGroupOptionsRow* above = nullptr;
    for (int32 j = 0; j < n; ++j) {
        const ITBDSVGroupOptions::GroupCriteria& level = levels[j];
        // A lock counts only on a level that has a match value.
        const int16 locked = level.fHasMatchValue && level.fMatchLock ? 1 : 0;
        auto* row = new TBUIGroupOptionsRow(level.fField, level.fDisplay, level.fSort, level.fAscending ? 1 : 0, j,
                                            level, locked);
        // Of a run of locked levels only the last shows as locked.
        if (locked && above) above->SetLocked(0);
        table.fModel->SetRow(j + 1, row);
        above = row;
    }
    for (int32 i = n + 1; i < rows; ++i) table.fModel->SetRow(i, new TBUIGroupOptionsRow());
    const int32 noBar = 0;
    const int32 table0 = static_cast<int32>(kLevelsList.Get());
    const int32 vBar = static_cast<int32>(kLevelsScrollBar.Get());
    table.fModel->SetClassIDs(table0, noBar, vBar);
    table.fModel->SelectRow(-1, kFalse);
    Refresh(table);
}

// Offers the columns that can stand in for the selected level's field. The list stays empty when
// no level is selected or when the level displays its own field.
void TBUIGroupDialogLists::FillDisplayFieldList(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!utils) return;
    GroupListsClear(utils, kDisplayList);
    ITBDSVGroupOptions::GroupCriteria level;
    if (!GetSelectedLevel(dialog, level) || GroupListsSame(level.fDisplay, level.fField)) return;
    int32 chosen = -1;
    int32 entry = 0;
    for (const PMString& name : GetColumnNames(dialog)) {
        // The level's own field is left out and `entry` counts only added names, so it equals the
        // list index. For columns A, B, C with field B and display C, the list is A, C and
        // `chosen` is 1.
        if (GroupListsSame(name, level.fField)) continue;
        utils->AddString(kDisplayList, name, kFalse, kFalse);
        if (chosen < 0 && GroupListsSame(name, level.fDisplay)) chosen = entry;
        ++entry;
    }
    if (chosen >= 0) utils->SelectIndex(kDisplayList, chosen, kTrue, kTrue);
}

// Lists the as-file choice, a dash and then the other columns by name. The list stays empty for a
// level without a sort value.
void TBUIGroupDialogLists::FillSortFieldList(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!utils) return;
    GroupListsClear(utils, kSortList);
    ITBDSVGroupOptions::GroupCriteria level;
    if (!GetSelectedLevel(dialog, level) || level.fSort.IsEmpty()) return;
    std::vector<PMString> names;
    for (const PMString& name : GetColumnNames(dialog))
        if (!GroupListsSame(name, level.fField)) names.push_back(name);
    std::stable_sort(names.begin(), names.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    utils->AddString(kSortList, PMString(kSortAsFileKey), kFalse, kFalse);
    utils->AddString(kSortList, TBUIUntranslated(PMString("-")), kFalse, kFalse);
    int32 chosen = GroupListsSame(level.fSort, PMString(kSortAsFileKey)) ? 0 : -1;
    for (int32 i = 0; i < static_cast<int32>(names.size()); ++i) {
        utils->AddString(kSortList, names[i], kFalse, kFalse);
        // The two fixed entries come first: with sorted names Area and Name, a sort by Name gives
        // 1 + 2 = 3. Of names that match equally, the first is taken.
        if (chosen < 0 && GroupListsSame(names[i], level.fSort)) chosen = i + 2;
    }
    if (chosen >= 0) utils->SelectIndex(kSortList, chosen, kTrue, kTrue);
}

void TBUIGroupDialogLists::UpdateLevelDetails(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (!utils) return;
    // Both lists are refilled first, because the selections below search them.
    FillDisplayFieldList(dialog);
    FillSortFieldList(dialog);
    TBUIGroupOptionsRow* row = GetSelectedLevelRow(dialog);
    if (!row) {
        if (!utils->GetText(kLevelSecondText).IsEmpty()) utils->SetText(kLevelSecondText, PMString(), kFalse);
        if (!utils->GetText(kLevelField).IsEmpty()) utils->SetText(kLevelField, PMString(), kFalse);
        return;
    }
    if (!GroupListsSame(row->GetDisplay(), row->GetField())) {
        utils->SetChecked(kDisplayCheck, kTrue, kFalse);
        const int32 found = utils->FindString(kDisplayList, row->GetDisplay(), 0);
        if (found >= 0) utils->SelectIndex(kDisplayList, found, kTrue, kTrue);
    } else {
        utils->SetChecked(kDisplayCheck, kFalse, kFalse);
    }
    if (row->GetSort().IsEmpty()) {
        utils->SetChecked(kSortCheck, kFalse, kFalse);
    } else {
        utils->SetChecked(kSortCheck, kTrue, kFalse);
        // The as-file choice is the first entry FillSortFieldList adds, so its index is known
        // without a search.
        const int32 found = row->GetSort().IsEqual(PMString(kSortAsFileKey), true) ? 0 : utils->FindString(kSortList, row->GetSort(), 0);
        if (found >= 0) utils->SelectIndex(kSortList, found, kTrue, kTrue);
    }
    utils->SetUntranslatedText(kLevelField, row->GetField(), kFalse);
    utils->SetChecked(kAscending, row->GetAscending() ? kTrue : kFalse, kFalse);
    utils->SetChecked(kDescending, row->GetAscending() ? kFalse : kTrue, kFalse);
}

// Works out the wanted state of every control first and applies it at the end. Everything starts
// disabled, so a control is enabled only where a condition below grants it.
void TBUIGroupDialogLists::UpdateControlStates(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVGroupOptions> options(dialog, IID_ITBDSVGROUPOPTIONS);
    if (!utils || !options) return;
    // The numbers used with `enable` are positions in this array: 0 to 6 depend on the selected
    // level alone, 7 and 8 are the display and sort lists, 9 is the add button. Reordering it
    // means changing those numbers as well.
    constexpr WidgetID kOrder[] = {kLevelField,  kAscending, kDescending,   kRemoveButton, kLevelControls,
                                   kDisplayCheck, kSortCheck, kDisplayList, kSortList,     kAddButton};
    bool16 enable[std::size(kOrder)] = {};
    TBUIGroupOptionsRow* row = GetSelectedLevelRow(dialog);
    // A blank row, or a level the working copy will not let go, leaves the level's controls
    // disabled.
    if (row && !row->GetField().IsEmpty() && options->CanRemove(row->GetField())) {
        for (int32 i : {0, 1, 2, 3, 4, 5, 6}) enable[i] = kTrue;
        // Each list is usable only while its option is in use: a display field other than the
        // level's own, or a sort value. Otherwise it is emptied as well as disabled.
        enable[7] = !row->GetDisplay().IsEqual(row->GetField(), true);
        enable[8] = !row->GetSort().IsEmpty();
        if (!enable[7]) GroupListsClear(utils, kDisplayList);
        if (!enable[8]) GroupListsClear(utils, kSortList);
    } else {
        GroupListsClear(utils, kDisplayList);
        GroupListsClear(utils, kSortList);
    }
    TBUIColumnHeaderRow* field = GetSelectedField(dialog);
    // A field can be added only once: one that is already grouped by keeps the button disabled.
    enable[9] = field && !field->GetName().IsEmpty() && !options->IsGroupedBy(field->GetName());
    // Only widgets whose state differs are touched.
    for (size_t i = 0; i < std::size(kOrder); ++i)
        if (utils->IsWidgetEnabled(kOrder[i]) != enable[i]) utils->EnableWidget(kOrder[i], enable[i]);
}
