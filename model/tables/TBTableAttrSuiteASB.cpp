/*
 * Forwards each table option call made on the abstract selection to the concrete suites behind it,
 * and folds their answers into one result. Yes/no questions go through AnyCSBSupports, while reads
 * and writes that return an ErrorCode go through ProcessOnSelection, which adds a rule for a
 * selection without concrete suites. The filter pair differs: its query returns nothing and uses
 * CallEach, and its setter uses FirstNonZero, which walks the suites itself. Nothing is kept
 * between calls, so callers ask the matching Can method first and then call Get or Set on the same
 * selection.
 */
#include "TBTableAttrSuiteASB.h"

#include "ITBDSVFilter.h"
#include "objectmodel/InterfaceFactory.h"
#include "selection/SelectionSuiteTemplates.h"

namespace {

// The one interface ID that the forwarders look suites up by. It has to name the same interface as
// the member pointers given to make_functor, because FirstNonZero casts what it finds to
// ITBTableAttrSuite without a check.
constexpr PMIID kTBSuiteIID = IID_ITBTABLEATTRSUITE;

// Unlike the host's Process, no concrete suite means nothing to change, which succeeds:
// a Get then leaves its output as the caller set it.
template <class Functor>
ErrorCode ProcessOnSelection(const Functor& call, const IPMUnknown* abstractSuite)
{
    // The empty case is settled before Process is reached, since Process would not report success
    // for it. A caller therefore can't tell from kSuccess alone that anything was read or written.
    // Output arguments need a sensible value beforehand, or the matching Can method has to be
    // asked first.
    if (SelectionSuiteForwarding::GetConcreteSuites(abstractSuite, kTBSuiteIID).empty()) return kSuccess;
    // With at least one concrete suite, the host's Process makes the calls and its result is
    // passed on unchanged.
    return Process(call, abstractSuite, kTBSuiteIID);
}

// Setting the filter changes no document through commands of its own, so it needs no
// sequence; its results are 16-bit codes.
template <class Functor>
ErrorCode FirstNonZero(const Functor& call, const IPMUnknown* abstractSuite)
{
    // The list is kept in a local for the whole walk, because the raw pointers taken from its
    // entries below are used while it is alive. An empty list skips the loop and ends in kSuccess,
    // the same answer ProcessOnSelection gives.
    const auto suites = SelectionSuiteForwarding::GetConcreteSuites(abstractSuite, kTBSuiteIID);
    // The walk runs from the last suite to the first and stops at the first non-zero code. With
    // suites A, B and C answering 0, 7 and 0, C is called, then B, and 7 is returned; A is not
    // called. Whatever C did stays done.
    for (auto suite = suites.rbegin(); suite != suites.rend(); ++suite) {
        // The result is narrowed to int16 before the comparison and widened again for the return,
        // so the low 16 bits alone decide whether a call failed. The cast to ITBTableAttrSuite
        // relies on the list having been fetched by kTBSuiteIID.
        if (auto result = static_cast<int16>(call(static_cast<ITBTableAttrSuite*>(suite->get()))); result != 0)
            return static_cast<ErrorCode>(result);
    }
    // Reached when each suite answered zero or there was none to ask.
    return kSuccess;
}

}  // namespace

// On the concrete side this gives the same answer as CanSetTablePopulationData: both ask whether
// the selected table has a text story behind it.
bool16 TBTableAttrSuiteASB::CanGetTablePopulationData() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetTablePopulationData), this, kTBSuiteIID);
}

bool16 TBTableAttrSuiteASB::CanSetTablePopulationData() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetTablePopulationData), this, kTBSuiteIID);
}

// The data object belongs to the caller and is filled in place by the concrete suite, which sets
// its script label. A null pointer is not tested here; the concrete suite answers it with
// kFailure.
ErrorCode TBTableAttrSuiteASB::GetTablePopulationData(ITBTablePopulationData* data) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetTablePopulationData, data), this);
}

// The data object is only a source here: the concrete suite takes its script label and stores that
// on the table.
ErrorCode TBTableAttrSuiteASB::SetTablePopulationData(ITBTablePopulationData* data) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetTablePopulationData, data), this);
}

// The concrete suite says yes to this without looking at the selection, so a positive answer does
// not promise that the cells hold matching data.
bool16 TBTableAttrSuiteASB::CanGetTablePopulationCellData() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetTablePopulationCellData), this, kTBSuiteIID);
}

bool16 TBTableAttrSuiteASB::CanSetTablePopulationCellData() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetTablePopulationCellData), this, kTBSuiteIID);
}

// A kSuccess from here does not mean that data was filled in. When the selected cells differ, the
// concrete suite leaves the structure alone and still returns kSuccess, so callers should preset
// it with values they can recognise.
ErrorCode TBTableAttrSuiteASB::GetTablePopulationCellData(ITBTablePopulationData::CellData* data) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetTablePopulationCellData, data), this);
}

ErrorCode TBTableAttrSuiteASB::SetTablePopulationCellData(ITBTablePopulationData::CellData* data) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetTablePopulationCellData, data), this);
}

bool16 TBTableAttrSuiteASB::CanQueryTableFilterData() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanQueryTableFilterData), this, kTBSuiteIID);
}

// There is no result to fold, hence CallEach instead of one of the helpers above. The concrete
// suite replaces the pointer only when it finds a table, so a caller sees success by testing a
// pointer that was empty before the call.
void TBTableAttrSuiteASB::QueryTableFilterData(InterfacePtr<ITBDSVFilter>& filter) const
{
    CallEach(make_functor(&ITBTableAttrSuite::QueryTableFilterData, filter), this, kTBSuiteIID);
}

bool16 TBTableAttrSuiteASB::CanSetTableFilterData() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetTableFilterData), this, kTBSuiteIID);
}

// Goes through FirstNonZero and not ProcessOnSelection, so the code of the failing suite reaches
// the caller as it is. The filter pointer is handed on without a test for null.
ErrorCode TBTableAttrSuiteASB::SetTableFilterData(ITBDSVFilter* filter) const
{
    return FirstNonZero(make_functor(&ITBTableAttrSuite::SetTableFilterData, filter), this);
}

// A yes means more than that a table is selected: the concrete suite also requires the selected
// columns to share one width mode, and one field name if that mode is field-specified.
bool16 TBTableAttrSuiteASB::CanGetWidthColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetWidthColumnOption), this, kTBSuiteIID);
}

// The concrete suite reads the leftmost selected column alone. The value speaks for the whole
// selection only after CanGetWidthColumnOption has said yes.
ErrorCode TBTableAttrSuiteASB::GetWidthColumnOption(TBTableColumnWidthAttr& option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetWidthColumnOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanGetMinWidthColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetMinWidthColumnOption), this, kTBSuiteIID);
}

// As with the width mode, the leftmost column supplies the value, so differing minimum widths are
// noticed by the Can method and not here.
ErrorCode TBTableAttrSuiteASB::GetMinWidthColumnOption(PMReal& width) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetMinWidthColumnOption, width), this);
}

bool16 TBTableAttrSuiteASB::CanGetMaxWidthColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetMaxWidthColumnOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetMaxWidthColumnOption(PMReal& width) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetMaxWidthColumnOption, width), this);
}

bool16 TBTableAttrSuiteASB::CanGetDeleteColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetDeleteColumnOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetDeleteColumnOption(TBTableColumnDeleteAttr& option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetDeleteColumnOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetWidthColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetWidthColumnOption), this, kTBSuiteIID);
}

// The concrete suite writes column by column and stops at the first failure, so an error can come
// back with the columns to the left already changed.
ErrorCode TBTableAttrSuiteASB::SetWidthColumnOption(TBTableColumnWidthAttr option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetWidthColumnOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetDeleteColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetDeleteColumnOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetDeleteColumnOption(TBTableColumnDeleteAttr option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetDeleteColumnOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanGetAlignColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetAlignColumnOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetAlignColumnOption(TBTableColumnAlignAttr& option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetAlignColumnOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetAlignColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetAlignColumnOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetAlignColumnOption(TBTableColumnAlignAttr option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetAlignColumnOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetMinWidthColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetMinWidthColumnOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetMinWidthColumnOption(const PMReal& width) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetMinWidthColumnOption, width), this);
}

bool16 TBTableAttrSuiteASB::CanSetMaxWidthColumnOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetMaxWidthColumnOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetMaxWidthColumnOption(const PMReal& width) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetMaxWidthColumnOption, width), this);
}

// Asks the concrete suites' own combined check instead of combining the single column checks here,
// so the choice of which options count stays in one place.
bool16 TBTableAttrSuiteASB::CanSetAnyColumnOptions() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetAnyColumnOptions), this, kTBSuiteIID);
}

bool16 TBTableAttrSuiteASB::CanGetFieldSpecifiedWidthFieldName() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetFieldSpecifiedWidthFieldName), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetFieldSpecifiedWidthFieldName(PMString& name) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetFieldSpecifiedWidthFieldName, name), this);
}

bool16 TBTableAttrSuiteASB::CanSetFieldSpecifiedWidthFieldName() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetFieldSpecifiedWidthFieldName), this, kTBSuiteIID);
}

// Sets the name alone and leaves the width mode as it is; the two are separate options with
// separate setters.
ErrorCode TBTableAttrSuiteASB::SetFieldSpecifiedWidthFieldName(const PMString& name) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetFieldSpecifiedWidthFieldName, name), this);
}

bool16 TBTableAttrSuiteASB::CanGetMergeHorizCellOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetMergeHorizCellOption), this, kTBSuiteIID);
}

// The concrete suite reads the top left cell of the selection. Ask CanGetMergeHorizCellOption
// first, which compares the selected cells.
ErrorCode TBTableAttrSuiteASB::GetMergeHorizCellOption(eMergeOption& option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetMergeHorizCellOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanGetMergeVertCellOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetMergeVertCellOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetMergeVertCellOption(eMergeOption& option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetMergeVertCellOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetMergeHorizCellOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetMergeHorizCellOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetMergeHorizCellOption(eMergeOption option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetMergeHorizCellOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetMergeVertCellOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetMergeVertCellOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetMergeVertCellOption(eMergeOption option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetMergeVertCellOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetCellStyleFieldNameCellOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetCellStyleFieldNameCellOption), this, kTBSuiteIID);
}

// One name goes to each selected cell, in the order the table lists them, until a write fails.
ErrorCode TBTableAttrSuiteASB::SetCellStyleFieldNameCellOption(const PMString& name) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetCellStyleFieldNameCellOption, name), this);
}

bool16 TBTableAttrSuiteASB::CanGetCellStyleFieldNameCellOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetCellStyleFieldNameCellOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetCellStyleFieldNameCellOption(PMString& name) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetCellStyleFieldNameCellOption, name), this);
}

bool16 TBTableAttrSuiteASB::CanSetAnyCellOptions() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetAnyCellOptions), this, kTBSuiteIID);
}

bool16 TBTableAttrSuiteASB::CanGetAllowSingleInstanceRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetAllowSingleInstanceRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetAllowSingleInstanceRowOption(bool16& allow) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetAllowSingleInstanceRowOption, allow), this);
}

bool16 TBTableAttrSuiteASB::CanSetAllowSingleInstanceRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetAllowSingleInstanceRowOption), this, kTBSuiteIID);
}

// The concrete suite also logs the outcome of this call when logging is on; the returned code is
// not affected by that.
ErrorCode TBTableAttrSuiteASB::SetAllowSingleInstanceRowOption(bool16 allow) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetAllowSingleInstanceRowOption, allow), this);
}

bool16 TBTableAttrSuiteASB::CanGetGroupNameRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetGroupNameRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetGroupNameRowOption(PMString& name) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetGroupNameRowOption, name), this);
}

bool16 TBTableAttrSuiteASB::CanSetGroupNameRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetGroupNameRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetGroupNameRowOption(const PMString& name) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetGroupNameRowOption, name), this);
}

bool16 TBTableAttrSuiteASB::CanGetRowTypeRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetRowTypeRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetRowTypeRowOption(eRowType& type) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetRowTypeRowOption, type), this);
}

bool16 TBTableAttrSuiteASB::CanSetRowTypeRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetRowTypeRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetRowTypeRowOption(eRowType type) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetRowTypeRowOption, type), this);
}

bool16 TBTableAttrSuiteASB::CanGetPopulateWithRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetPopulateWithRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetPopulateWithRowOption(ePopulateWith& with) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetPopulateWithRowOption, with), this);
}

bool16 TBTableAttrSuiteASB::CanSetPopulateWithRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetPopulateWithRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetPopulateWithRowOption(ePopulateWith with) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetPopulateWithRowOption, with), this);
}

bool16 TBTableAttrSuiteASB::CanGetDeleteRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanGetDeleteRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::GetDeleteRowOption(eDeleteRowOption& option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::GetDeleteRowOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetDeleteRowOption() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetDeleteRowOption), this, kTBSuiteIID);
}

ErrorCode TBTableAttrSuiteASB::SetDeleteRowOption(eDeleteRowOption option) const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::SetDeleteRowOption, option), this);
}

bool16 TBTableAttrSuiteASB::CanSetAnyRowOptions() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::CanSetAnyRowOptions), this, kTBSuiteIID);
}

// A caret just before an attribute character counts as a selection of it on the concrete side, so
// this can be true for an empty text range.
bool16 TBTableAttrSuiteASB::IsTableAttrCharSelected() const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::IsTableAttrCharSelected), this, kTBSuiteIID);
}

// Takes no arguments: the concrete suite works out the new text range itself. It returns kSuccess
// also when there was nothing to adjust, so the code does not tell whether the selection moved.
ErrorCode TBTableAttrSuiteASB::AdjustSelectionToExcludeAttrChar() const
{
    return ProcessOnSelection(make_functor(&ITBTableAttrSuite::AdjustSelectionToExcludeAttrChar), this);
}

// Fills an output, yet uses the yes/no helper, because its result is a bool16 and not an
// ErrorCode. The item is meaningful only when kTrue comes back.
bool16 TBTableAttrSuiteASB::GetAssociatedSplinItem(UIDRef& item) const
{
    return AnyCSBSupports(make_functor(&ITBTableAttrSuite::GetAssociatedSplinItem, item), this, kTBSuiteIID);
}

REGISTER_IMPLEMENTATION(TBTableAttrSuiteASB, kTBTableAttrSuiteASBImpl)
