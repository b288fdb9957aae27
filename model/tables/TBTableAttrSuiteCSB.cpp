/*
 * Reads and writes table options for the table, cells or text range selected on this concrete
 * selection boss. Most methods follow one path: QueryTable yields the model and the selected area,
 * an attribute or table utility reads or writes one index, and AllAgree or WriteEach repeats that
 * over the selection. Can-get methods check that the selection shares one value, and the getters
 * then read just the first column, row or cell, so the order is Can first, then Get. Most setters'
 * Can methods come down to CanSetOptions. The last methods work on the text target and the frames
 * that hold the story.
 */
#include "TBTableAttrSuiteCSB.h"

#include "ITBDSVFilter.h"
#include "ITBDebugUtils.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "TBError.h"

#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "selection/ISelectionUtils.h"
#include "selection/ITextSelectionSuite.h"
#include "selection/ITextTarget.h"
#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"
#include "tables/ITableTextContainer.h"
#include "text/ITextModel.h"

#include <cmath>

namespace {

// Absolute and not relative, so it means the same for small and large widths.
constexpr double kRealTolerance = 1e-8;

// For PMReal arguments this overload wins over the template below, which would compare exactly.
// The limit itself is outside: 72.0 and 72.000000001 differ by 1e-9 and count as the same, while
// 72.0 and 72.00000002 differ by 2e-8 and do not.
bool Same(const PMReal& a, const PMReal& b)
{
    return std::abs(ToDouble(a) - ToDouble(b)) < kRealTolerance;
}
template <class T>
bool Same(const T& a, const T& b)
{
    return a == b;
}

// Whether every selected index gives the same value as the first; `first` and `last`
// bound the walk, an empty walk agreeing.
template <class Read>
bool16 AllAgree(int32 first, int32 end, Read read)
{
    // Has to come before the first read. The cell callers use the index into a vector, and an
    // empty one has no element 0.
    if (first >= end) return kTrue;
    const auto value = read(first);
    // Each value is compared with the first and not with its neighbour, so small differences can't
    // add up along the walk. The walk ends at the first mismatch.
    for (int32 i = first + 1; i < end; ++i)
        if (!Same(read(i), value)) return kFalse;
    return kTrue;
}

// Writes to each index while every write succeeds; what was written before a failure stays.
template <class Write>
ErrorCode WriteEach(int32 first, int32 end, Write write)
{
    // With indexes 2, 3 and 4 and a failure at 3, index 2 keeps its new value, 4 is not attempted
    // and the code from 3 is returned. An empty range returns kSuccess without a write.
    ErrorCode result = kSuccess;
    for (int32 i = first; i < end && result == kSuccess; ++i) result = write(i);
    return result;
}

// These five fields decide whether cells count as holding the same data. A field missing from the
// comparison would let differing cells pass as equal, and the first one's value would be reported
// for them.
bool SameCellData(const ITBTablePopulationData::CellData& a, const ITBTablePopulationData::CellData& b)
{
    return a.fPreCleansing == b.fPreCleansing && a.fFormatting == b.fFormatting &&
           a.fPostCleansing == b.fPostCleansing && a.fCellStyleCommand == b.fCellStyleCommand &&
           a.fPositionIndex == b.fPositionIndex;
}

// The cast fits only because the interface ID asked for is the one of ITBTablePopulationData.
// Callers put the result straight into an InterfacePtr, which takes over the reference, and test
// it, since creation can yield null.
ITBTablePopulationData* CreatePopulationData()
{
    return static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA));
}

}  // namespace

// Gives the caller a reference to the model, which the callers here adopt in an InterfacePtr. The
// area is written only when a table target exists, and otherwise stays as it was passed in.
// Callers therefore test the returned pointer before they use the area.
ITableModel* TBTableAttrSuiteCSB::QueryTable(GridArea& area) const
{
    InterfacePtr<ITableTarget> target(this, IID_ITABLETARGET);
    if (!target) return nullptr;
    area = target->GetRange();
    return target->QueryModel();
}

// Turns the half-open column bounds into start and count: Left 2 and Right 5 give start 2 and
// count 3. Without a table the count is 0, which the Can methods read as nothing selected, and the
// max keeps a negative count from arising.
ColRange TBTableAttrSuiteCSB::GetSelectedColumns() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table) return ColRange(0, 0);
    return ColRange(area.Left(), std::max(0, area.Right() - area.Left()));
}

// The common condition behind the setters' Can methods: the table must have a text container with
// a story. Only the story is tested at the end, so the code counts on a null table or container
// passing through the pointers before it.
bool16 TBTableAttrSuiteCSB::CanSetOptions() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
    return story ? kTrue : kFalse;
}

// Column, row and cell options share one shape; these keep each operation to its own
// read or write.
#define TB_COLUMN_CAN_GET(Read)                        \
    GridArea area;                                     \
    InterfacePtr<ITableModel> table(QueryTable(area)); \
    const ColRange columns = GetSelectedColumns();     \
    if (!table || columns.count == 0) return kFalse;   \
    Utils<ITBTableAttributeUtils> utils;               \
    return AllAgree(columns.start, columns.start + columns.count, [&](int32 c) { return utils->Read(table, c); })

// Reads the leftmost selected column and does not check the others; that is the job of the
// matching Can method. The macros take the utility's method name as a parameter, expand to a
// complete function body with its own return, and leave the last semicolon to the caller.
#define TB_COLUMN_GET(Read, out)                                     \
    GridArea area;                                                   \
    InterfacePtr<ITableModel> table(QueryTable(area));               \
    if (!table) return kFailure;                                     \
    out = Utils<ITBTableAttributeUtils>()->Read(table, area.Left()); \
    return kSuccess

// Writes columns Left up to but not including Right through WriteEach, so a failure part way
// leaves the earlier columns changed. Without a table the answer is kFailure.
#define TB_COLUMN_SET(Write, value)                    \
    GridArea area;                                     \
    InterfacePtr<ITableModel> table(QueryTable(area)); \
    if (!table) return kFailure;                       \
    Utils<ITBTableAttributeUtils> utils;               \
    return WriteEach(area.Left(), area.Right(), [&](int32 c) { return utils->Write(table, c, value); })

// The row form takes its bounds straight from the area and has no test for an empty range, so zero
// rows agree by AllAgree's rule. The column form returns kFalse for zero columns.
#define TB_ROW_CAN_GET(Read)                           \
    GridArea area;                                     \
    InterfacePtr<ITableModel> table(QueryTable(area)); \
    if (!table) return kFalse;                         \
    Utils<ITBTableAttributeUtils> utils;               \
    return AllAgree(area.Top(), area.Bottom(), [&](int32 r) { return utils->Read(table, r); })

// The topmost row stands for the selection, as the leftmost column does above.
#define TB_ROW_GET(Read, out)                                       \
    GridArea area;                                                  \
    InterfacePtr<ITableModel> table(QueryTable(area));              \
    if (!table) return kFailure;                                    \
    out = Utils<ITBTableAttributeUtils>()->Read(table, area.Top()); \
    return kSuccess

// Rows run from Top up to but not including Bottom: Top 1 and Bottom 3 write rows 1 and 2.
#define TB_ROW_SET(Write, value)                       \
    GridArea area;                                     \
    InterfacePtr<ITableModel> table(QueryTable(area)); \
    if (!table) return kFailure;                       \
    Utils<ITBTableAttributeUtils> utils;               \
    return WriteEach(area.Top(), area.Bottom(), [&](int32 r) { return utils->Write(table, r, value); })

// The cell at the top left corner of the area stands for the selection.
#define TB_CELL_GET(Read, out)                                                                \
    GridArea area;                                                                            \
    InterfacePtr<ITableModel> table(QueryTable(area));                                        \
    if (!table) return kFailure;                                                              \
    out = Utils<ITBTableAttributeUtils>()->Read(table, GridAddress(area.Top(), area.Left())); \
    return kSuccess

// Reading is offered under the same condition as writing, so a table without a text story is
// refused for both.
bool16 TBTableAttrSuiteCSB::CanGetTablePopulationData() const
{
    return CanSetTablePopulationData();
}
bool16 TBTableAttrSuiteCSB::CanSetTablePopulationData() const
{
    return CanSetOptions();
}

// The label interface is only tested for presence; the text itself comes through the table
// utility. This condition differs from the one in CanGetTablePopulationData, so kFailure remains
// possible after a yes.
ErrorCode TBTableAttrSuiteCSB::GetTablePopulationData(ITBTablePopulationData* data) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    InterfacePtr<IScriptLabel> label(table, IID_ISCRIPTLABEL);
    if (!table || !label || !data) return kFailure;
    data->SetScriptLabel(Utils<ITBTableUtils>()->GetTablesScriptLabel(table));
    return kSuccess;
}

// The pointer has to be tested before GetScriptLabel is called on it. The label is stored under
// the scripting default key, and the utility's result is passed on.
ErrorCode TBTableAttrSuiteCSB::SetTablePopulationData(ITBTablePopulationData* data) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table || !data) return kFailure;
    return Utils<ITBTableUtils>()->SetTableScriptLabel(table, data->GetScriptLabel(),
                                                       PMString(IScriptLabel::kDefaultScriptLabelKey));
}

// No condition is needed, because the getter copes with a missing table, missing data and mixed
// cells by leaving its output alone.
bool16 TBTableAttrSuiteCSB::CanGetTablePopulationCellData() const
{
    return kTrue;
}
bool16 TBTableAttrSuiteCSB::CanSetTablePopulationCellData() const
{
    return CanSetWidthColumnOption();
}

// Copies cell data out only if no selected cell lacks a label and the readable ones match. Labels
// X, X and one that can't be read give X; X, X and an empty one leave the output untouched. Each
// path returns kSuccess, so the code does not tell these cases apart.
ErrorCode TBTableAttrSuiteCSB::GetTablePopulationCellData(ITBTablePopulationData::CellData* data) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table || !data) return kSuccess;
    Utils<ITBTableUtils> tableUtils;
    bool agree = true, haveCommon = false;
    ITBTablePopulationData::CellData common;
    for (const GridAddress& cell : table->GetCellsInArea(area)) {
        const PMString label = tableUtils->GetCellScriptLabel(table, cell);
        // An empty label counts as a difference, unlike an unreadable one, which is skipped. One
        // unlabelled cell is therefore enough to report no common value, and the remaining cells
        // need not be read.
        if (label.IsEmpty()) {
            agree = false;
            break;
        }
        // A new reader for each cell, so nothing parsed from one label can carry over to the next.
        InterfacePtr<ITBTablePopulationData> reader(CreatePopulationData());
        if (!reader) continue;
        ITBTablePopulationData::CellData read;
        bool16 readable = kFalse;
        // A label that is not XML holds no cell data: passed over like any unreadable one.
        try {
            // Only TBError is caught around this call; any other exception leaves the method, with
            // the caller's data still unwritten.
            readable = reader->ReadCellData(label, read);
        } catch (const TBError&) {
            readable = kFalse;
        }
        if (!readable) continue;
        // The flag is needed because the contents of the local can't show whether it was filled: a
        // cell may hold the same values as a fresh CellData. The first readable cell becomes the
        // reference for the rest.
        if (!haveCommon) {
            common = read;
            haveCommon = true;
        } else if (!SameCellData(common, read)) {
            agree = false;
            break;
        }
    }
    // Written once, after the loop, so a mismatch found late can't leave a half-valid result with
    // the caller.
    if (agree) *data = common;
    return kSuccess;
}

// The data is turned into label text once, and each selected cell gets that same text, so a later
// read finds them in agreement. Null data or no table means nothing to do and returns kSuccess.
ErrorCode TBTableAttrSuiteCSB::SetTablePopulationCellData(ITBTablePopulationData::CellData* data) const
{
    InterfacePtr<ITBTablePopulationData> writer(CreatePopulationData());
    if (!writer || !data) return kSuccess;
    PMString label;
    writer->WriteCellData(label, *data);
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table) return kSuccess;
    Utils<ITBTableUtils> tableUtils;
    for (const GridAddress& cell : table->GetCellsInArea(area)) tableUtils->SetCellScriptLabel(table, cell, label);
    return kSuccess;
}

// Needs just a table and not a text story, so it can say yes where CanSetOptions says no.
bool16 TBTableAttrSuiteCSB::CanQueryTableFilterData() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    return table ? kTrue : kFalse;
}

void TBTableAttrSuiteCSB::QueryTableFilterData(InterfacePtr<ITBDSVFilter>& filter) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    // The reset takes over the reference that the query hands out and drops the filter held
    // before. Without a table the caller's pointer is not touched.
    if (table) filter.reset(Utils<ITBTableAttributeUtils>()->QueryTableFilter(table));
}

bool16 TBTableAttrSuiteCSB::CanSetTableFilterData() const
{
    return CanQueryTableFilterData();
}

// The filter is passed on without a null test, and the utility's code is returned as it is, for
// the abstract side to compare with zero.
ErrorCode TBTableAttrSuiteCSB::SetTableFilterData(ITBDSVFilter* filter) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table) return kFailure;
    return Utils<ITBTableAttributeUtils>()->SetTableFilter(table, filter);
}

// Written out instead of using the macro, because the macro returns right after the comparison and
// a second check has to follow it here.
bool16 TBTableAttrSuiteCSB::CanGetWidthColumnOption() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    const ColRange columns = GetSelectedColumns();
    if (!table || columns.count == 0) return kFalse;
    Utils<ITBTableAttributeUtils> utils;
    // Must pass before the next test, which looks at the first column only and can speak for the
    // others only once they are known to share its mode. Three field-specified columns named W, W
    // and H pass this step and are then refused for their names.
    if (!AllAgree(columns.start, columns.start + columns.count,
                  [&](int32 c) { return utils->GetWidthOption(table, c); }))
        return kFalse;
    // Field-specified widths are one mode only when their field names agree too.
    if (utils->GetWidthOption(table, columns.start) == TBTableColumnOptions::eColumnWidthFieldSpecified)
        return CanGetFieldSpecifiedWidthFieldName();
    return kTrue;
}
// Reports the mode alone; for a field-specified width the name comes from
// GetFieldSpecifiedWidthFieldName.
ErrorCode TBTableAttrSuiteCSB::GetWidthColumnOption(TBTableColumnWidthAttr& option) const
{
    TB_COLUMN_GET(GetWidthOption, option);
}
bool16 TBTableAttrSuiteCSB::CanGetMinWidthColumnOption() const
{
    TB_COLUMN_CAN_GET(GetMinWidthOption);
}
ErrorCode TBTableAttrSuiteCSB::GetMinWidthColumnOption(PMReal& width) const
{
    TB_COLUMN_GET(GetMinWidthOption, width);
}
bool16 TBTableAttrSuiteCSB::CanGetMaxWidthColumnOption() const
{
    TB_COLUMN_CAN_GET(GetMaxWidthOption);
}
ErrorCode TBTableAttrSuiteCSB::GetMaxWidthColumnOption(PMReal& width) const
{
    TB_COLUMN_GET(GetMaxWidthOption, width);
}
bool16 TBTableAttrSuiteCSB::CanGetDeleteColumnOption() const
{
    TB_COLUMN_CAN_GET(GetDeleteOption);
}
ErrorCode TBTableAttrSuiteCSB::GetDeleteColumnOption(TBTableColumnDeleteAttr& option) const
{
    TB_COLUMN_GET(GetDeleteOption, option);
}
bool16 TBTableAttrSuiteCSB::CanSetWidthColumnOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetWidthColumnOption(TBTableColumnWidthAttr option) const
{
    TB_COLUMN_SET(SetWidthOption, option);
}
bool16 TBTableAttrSuiteCSB::CanSetDeleteColumnOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetDeleteColumnOption(TBTableColumnDeleteAttr option) const
{
    TB_COLUMN_SET(SetDeleteOption, option);
}
bool16 TBTableAttrSuiteCSB::CanGetAlignColumnOption() const
{
    TB_COLUMN_CAN_GET(GetAlignOption);
}
ErrorCode TBTableAttrSuiteCSB::GetAlignColumnOption(TBTableColumnAlignAttr& option) const
{
    TB_COLUMN_GET(GetAlignOption, option);
}
bool16 TBTableAttrSuiteCSB::CanSetAlignColumnOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetAlignColumnOption(TBTableColumnAlignAttr option) const
{
    TB_COLUMN_SET(SetAlignOption, option);
}
bool16 TBTableAttrSuiteCSB::CanSetMinWidthColumnOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetMinWidthColumnOption(const PMReal& width) const
{
    TB_COLUMN_SET(SetMinWidthColumnOption, width);
}
bool16 TBTableAttrSuiteCSB::CanSetMaxWidthColumnOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetMaxWidthColumnOption(const PMReal& width) const
{
    TB_COLUMN_SET(SetMaxWidthColumnOption, width);
}
// Names two of the column setters, but the others rest on CanSetOptions too, so the answer holds
// for the group. A setter given a condition of its own would have to be added here.
bool16 TBTableAttrSuiteCSB::CanSetAnyColumnOptions() const
{
    return CanSetWidthColumnOption() || CanSetDeleteColumnOption() ? kTrue : kFalse;
}
bool16 TBTableAttrSuiteCSB::CanGetFieldSpecifiedWidthFieldName() const
{
    TB_COLUMN_CAN_GET(GetFieldSpecifiedWidthFieldNameColumnOption);
}
ErrorCode TBTableAttrSuiteCSB::GetFieldSpecifiedWidthFieldName(PMString& name) const
{
    TB_COLUMN_GET(GetFieldSpecifiedWidthFieldNameColumnOption, name);
}
bool16 TBTableAttrSuiteCSB::CanSetFieldSpecifiedWidthFieldName() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetFieldSpecifiedWidthFieldName(const PMString& name) const
{
    TB_COLUMN_SET(SetFieldSpecifiedWidthFieldNameColumnOption, name);
}

// Serves both merge directions; the flag picks which option is read from each cell.
bool16 TBTableAttrSuiteCSB::CanGetMergeCellOption(bool16 horizontal) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table) return kFalse;
    const K2Vector<GridAddress> cells = table->GetCellsInArea(area);
    // Tested here because AllAgree treats an empty walk as agreement, which would offer a value
    // for a selection without cells.
    if (cells.empty()) return kFalse;
    Utils<ITBTableAttributeUtils> utils;
    // The walk runs over positions in the cell list and not over grid coordinates, so the table
    // decides which cells belong to the area.
    return AllAgree(0, static_cast<int32>(cells.size()), [&](int32 i) {
        return horizontal ? utils->GetHorizMergeOption(table, cells[i]) : utils->GetVertMergeOption(table, cells[i]);
    });
}

// Only the horizontal class ID is compared; any other value selects the vertical option. The cell
// list is fetched before the first write, so its indexes stay fixed while the options change, and
// a failure leaves the earlier cells written.
ErrorCode TBTableAttrSuiteCSB::ApplyMergeCellOption(ClassID mergeAttr, eMergeOption option) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table) return kFailure;
    const K2Vector<GridAddress> cells = table->GetCellsInArea(area);
    Utils<ITBTableAttributeUtils> utils;
    return WriteEach(0, static_cast<int32>(cells.size()), [&](int32 i) {
        return mergeAttr == kTBCellHorizMergeAttrBoss ? utils->SetHorizMergeOption(table, cells[i], option)
                                                      : utils->SetVertMergeOption(table, cells[i], option);
    });
}

bool16 TBTableAttrSuiteCSB::CanGetMergeHorizCellOption() const
{
    return CanGetMergeCellOption(kTrue);
}
ErrorCode TBTableAttrSuiteCSB::GetMergeHorizCellOption(eMergeOption& option) const
{
    TB_CELL_GET(GetHorizMergeOption, option);
}
bool16 TBTableAttrSuiteCSB::CanGetMergeVertCellOption() const
{
    return CanGetMergeCellOption(kFalse);
}
ErrorCode TBTableAttrSuiteCSB::GetMergeVertCellOption(eMergeOption& option) const
{
    TB_CELL_GET(GetVertMergeOption, option);
}
bool16 TBTableAttrSuiteCSB::CanSetMergeHorizCellOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetMergeHorizCellOption(eMergeOption option) const
{
    return ApplyMergeCellOption(kTBCellHorizMergeAttrBoss, option);
}
bool16 TBTableAttrSuiteCSB::CanSetMergeVertCellOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetMergeVertCellOption(eMergeOption option) const
{
    return ApplyMergeCellOption(kTBCellVertMergeAttrBoss, option);
}
bool16 TBTableAttrSuiteCSB::CanSetCellStyleFieldNameCellOption() const
{
    return CanSetOptions();
}

// The same name goes to each cell in the list, and the first failing write ends the walk and
// supplies the result.
ErrorCode TBTableAttrSuiteCSB::SetCellStyleFieldNameCellOption(const PMString& name) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table) return kFailure;
    const K2Vector<GridAddress> cells = table->GetCellsInArea(area);
    Utils<ITBTableAttributeUtils> utils;
    return WriteEach(0, static_cast<int32>(cells.size()),
                     [&](int32 i) { return utils->SetCellStyleFieldName(table, cells[i], name); });
}

// Unlike the merge check, this has no test for an empty cell list, so such a list counts as
// agreement.
bool16 TBTableAttrSuiteCSB::CanGetCellStyleFieldNameCellOption() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    if (!table) return kFalse;
    const K2Vector<GridAddress> cells = table->GetCellsInArea(area);
    Utils<ITBTableAttributeUtils> utils;
    return AllAgree(0, static_cast<int32>(cells.size()),
                    [&](int32 i) { return utils->GetCellStyleFieldName(table, cells[i]); });
}

ErrorCode TBTableAttrSuiteCSB::GetCellStyleFieldNameCellOption(PMString& name) const
{
    TB_CELL_GET(GetCellStyleFieldName, name);
}
// The cell style name is not asked about, which makes no difference while its check rests on
// CanSetOptions like the two merge checks.
bool16 TBTableAttrSuiteCSB::CanSetAnyCellOptions() const
{
    return CanSetMergeHorizCellOption() || CanSetMergeVertCellOption() ? kTrue : kFalse;
}

bool16 TBTableAttrSuiteCSB::CanGetAllowSingleInstanceRowOption() const
{
    TB_ROW_CAN_GET(GetAllowSingleInstances);
}
ErrorCode TBTableAttrSuiteCSB::GetAllowSingleInstanceRowOption(bool16& allow) const
{
    TB_ROW_GET(GetAllowSingleInstances, allow);
}
bool16 TBTableAttrSuiteCSB::CanSetAllowSingleInstanceRowOption() const
{
    return CanSetOptions();
}

ErrorCode TBTableAttrSuiteCSB::SetAllowSingleInstanceRowOption(bool16 allow) const
{
    // The macro ends in a return, so it is wrapped in a lambda that is called at once; used
    // directly, it would leave the method before the logging below.
    const ErrorCode result = [&]() -> ErrorCode { TB_ROW_SET(SetAllowSingleInstance, allow); }();
    // The log object is tested before it is used. The message knows two words only, so any code
    // other than kSuccess is logged as kFailure, while the caller still gets the exact code.
    if (Utils<ITBDebugUtils> log; log && log->IsLogging())
        log->SuperLog(ITBDebugUtils::kLogNormal,
                      "TBTableAttrSuiteCSB::SetAllowSingleInstanceRowOption is returning %s\r\n",
                      result == kSuccess ? "kSuccess" : "kFailure");
    return result;
}

bool16 TBTableAttrSuiteCSB::CanGetGroupNameRowOption() const
{
    TB_ROW_CAN_GET(GetGroupName);
}
ErrorCode TBTableAttrSuiteCSB::GetGroupNameRowOption(PMString& name) const
{
    TB_ROW_GET(GetGroupName, name);
}
bool16 TBTableAttrSuiteCSB::CanSetGroupNameRowOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetGroupNameRowOption(const PMString& name) const
{
    TB_ROW_SET(SetGroupName, name);
}
bool16 TBTableAttrSuiteCSB::CanGetRowTypeRowOption() const
{
    TB_ROW_CAN_GET(GetRowType);
}
ErrorCode TBTableAttrSuiteCSB::GetRowTypeRowOption(eRowType& type) const
{
    TB_ROW_GET(GetRowType, type);
}
bool16 TBTableAttrSuiteCSB::CanSetRowTypeRowOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetRowTypeRowOption(eRowType type) const
{
    TB_ROW_SET(SetRowType, type);
}
bool16 TBTableAttrSuiteCSB::CanGetPopulateWithRowOption() const
{
    TB_ROW_CAN_GET(GetPopulateWith);
}
ErrorCode TBTableAttrSuiteCSB::GetPopulateWithRowOption(ePopulateWith& with) const
{
    TB_ROW_GET(GetPopulateWith, with);
}
bool16 TBTableAttrSuiteCSB::CanSetPopulateWithRowOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetPopulateWithRowOption(ePopulateWith with) const
{
    TB_ROW_SET(SetPopulateWith, with);
}
bool16 TBTableAttrSuiteCSB::CanGetDeleteRowOption() const
{
    TB_ROW_CAN_GET(GetDeleteRowOption);
}
ErrorCode TBTableAttrSuiteCSB::GetDeleteRowOption(eDeleteRowOption& option) const
{
    TB_ROW_GET(GetDeleteRowOption, option);
}
bool16 TBTableAttrSuiteCSB::CanSetDeleteRowOption() const
{
    return CanSetOptions();
}
ErrorCode TBTableAttrSuiteCSB::SetDeleteRowOption(eDeleteRowOption option) const
{
    TB_ROW_SET(SetDeleteRowOption, option);
}

// The delete option is not named, but its check is CanSetOptions as well, so the answer covers it.
bool16 TBTableAttrSuiteCSB::CanSetAnyRowOptions() const
{
    return CanSetPopulateWithRowOption() || CanSetRowTypeRowOption() || CanSetGroupNameRowOption() ||
                   CanSetAllowSingleInstanceRowOption()
               ? kTrue
               : kFalse;
}

// Tests the character at the start and then those before the end: a range from 5 to 8 looks at 5,
// 6 and 7, and a caret at 5 looks at 5. The first attribute character ends the search.
bool16 TBTableAttrSuiteCSB::IsTableAttrCharSelected() const
{
    InterfacePtr<ITableTarget> tableTarget(this, IID_ITABLETARGET);
    InterfacePtr<ITextTarget> textTarget(this, IID_ITEXTTARGET);
    InterfacePtr<ITextModel> story(textTarget ? textTarget->QueryTextModel() : nullptr);
    // The table target is only tested for presence, which limits a yes to selections that also
    // have a table. The text target needs no test of its own, as a story can only have come from
    // it.
    if (!tableTarget || !story) return kFalse;
    const RangeData range = textTarget->GetRange();
    Utils<ITBTableAttributeUtils> utils;
    // A caret before the character counts as selecting it: the start is tested even when empty.
    for (int32 i = range.Start(); i == range.Start() || i < range.End(); ++i)
        if (utils->IsTableAttributeChar(story, i)) return kTrue;
    return kFalse;
}

// Moves the start of the text selection past an attribute character that opens its story thread. A
// selection that starts anywhere else, or on an ordinary character, is left as it is. Each path
// returns kSuccess, since having nothing to move is not an error.
ErrorCode TBTableAttrSuiteCSB::AdjustSelectionToExcludeAttrChar() const
{
    InterfacePtr<ITextTarget> textTarget(this, IID_ITEXTTARGET);
    InterfacePtr<ITextModel> story(textTarget ? textTarget->QueryTextModel() : nullptr);
    if (!story) return kSuccess;
    const RangeData range = textTarget->GetRange();
    // Starts at a value that is no text position, so if the call leaves it unset, the comparison
    // below fails and nothing moves.
    int32 threadStart = -1;
    story->GetStoryThreadSpan(range.Start(), &threadStart);
    if (threadStart != range.Start()) return kSuccess;
    if (!Utils<ITBTableAttributeUtils>()->IsTableAttributeChar(story, range.Start())) return kSuccess;
    // The new range is set through the active selection's text suite and not through this boss's
    // target, which is only read here.
    Utils<ISelectionUtils> selections;
    InterfacePtr<ITextSelectionSuite> text(selections ? selections->QueryActiveSuite<ITextSelectionSuite>() : nullptr);
    if (!text) return kSuccess;
    // The end moves only when the start would reach or pass it. A range from 10 to 14 becomes 11
    // to 14, 10 to 11 becomes a caret at 11, and a caret at 10 also becomes one at 11.
    const int32 newStart = range.Start() + 1;
    const int32 end = newStart < range.End() ? range.End() : newStart;
    text->SetTextSelection(textTarget->GetTextModel(), RangeData(newStart, end));
    return kSuccess;
}

// Follows the chain from table to text container, story, frame list, first frame and its parent.
// For a story threaded through several frames this gives the item of the first one, whichever
// frame shows the table. The output is written at the very end, so kFalse leaves it untouched.
bool16 TBTableAttrSuiteCSB::GetAssociatedSplinItem(UIDRef& item) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTable(area));
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    // The count has to be checked before frame 0 is asked for, since a frame list can be empty.
    if (!frames || frames->GetFrameCount() == 0) return kFalse;
    InterfacePtr<IHierarchy> frame(::GetDataBase(story), frames->GetNthFrameUID(0), IID_IHIERARCHY);
    // The host's frame list holds the multi-column frames themselves, not their columns, so
    // the spline that holds the first one is its parent.
    InterfacePtr<IHierarchy> spline(frame ? frame->QueryParent() : nullptr);
    if (!spline) return kFalse;
    item = ::GetUIDRef(spline);
    return kTrue;
}

#undef TB_COLUMN_CAN_GET
#undef TB_COLUMN_GET
#undef TB_COLUMN_SET
#undef TB_ROW_CAN_GET
#undef TB_ROW_GET
#undef TB_ROW_SET
#undef TB_CELL_GET

REGISTER_IMPLEMENTATION(TBTableAttrSuiteCSB, kTBTableAttrSuiteCSBImpl)
