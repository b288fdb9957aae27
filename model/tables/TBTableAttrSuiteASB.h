/*
 * Declares the abstract-selection side of the table option interface, so that client code can work
 * with a selection without knowing what kind it is. The operations mostly come in pairs: a Can
 * query tells whether the option can be read or written for the current selection, and the Get or
 * Set next to it does the work. Queries answer with bool16, and the work methods mostly with
 * ErrorCode. Outputs travel through references or caller-owned pointers. Each method is const,
 * since the effects land in the document and the concrete suites and not in this object.
 */
#pragma once
// ITBTableAttrSuite on the host's abstract selection boss: every operation goes to the
// concrete suites of the selection. No logic and no state of its own.

#include "ITBTableAttrSuite.h"

#include "objectmodel/CPMUnknown.h"

// Each method is marked override, so a signature that no longer matches ITBTableAttrSuite is a
// compile error here and not a silently separate method.
class TBTableAttrSuiteASB : public CPMUnknown<ITBTableAttrSuite> {
public:
    // Hands the boss to the base class, which the forwarding depends on: the object passes itself
    // as the abstract suite from which the concrete ones are found.
    explicit TBTableAttrSuiteASB(IPMUnknown* boss) : CPMUnknown<ITBTableAttrSuite>(boss) {}

    bool16 CanGetTablePopulationData() const override;
    bool16 CanSetTablePopulationData() const override;
    // A null pointer ends in kFailure from the concrete suite, but in kSuccess for the cell data
    // methods below, which treat it as nothing to do.
    ErrorCode GetTablePopulationData(ITBTablePopulationData* data) const override;
    ErrorCode SetTablePopulationData(ITBTablePopulationData* data) const override;
    bool16 CanGetTablePopulationCellData() const override;
    bool16 CanSetTablePopulationCellData() const override;
    ErrorCode GetTablePopulationCellData(ITBTablePopulationData::CellData* data) const override;
    ErrorCode SetTablePopulationCellData(ITBTablePopulationData::CellData* data) const override;
    bool16 CanQueryTableFilterData() const override;
    // The only operation without a result. The caller's pointer is the answer, and it keeps its
    // old content when no table is selected.
    void QueryTableFilterData(InterfacePtr<ITBDSVFilter>& filter) const override;
    bool16 CanSetTableFilterData() const override;
    ErrorCode SetTableFilterData(ITBDSVFilter* filter) const override;
    bool16 CanGetWidthColumnOption() const override;
    ErrorCode GetWidthColumnOption(TBTableColumnWidthAttr& option) const override;
    bool16 CanGetMinWidthColumnOption() const override;
    ErrorCode GetMinWidthColumnOption(PMReal& width) const override;
    bool16 CanGetMaxWidthColumnOption() const override;
    ErrorCode GetMaxWidthColumnOption(PMReal& width) const override;
    bool16 CanGetDeleteColumnOption() const override;
    ErrorCode GetDeleteColumnOption(TBTableColumnDeleteAttr& option) const override;
    bool16 CanSetWidthColumnOption() const override;
    ErrorCode SetWidthColumnOption(TBTableColumnWidthAttr option) const override;
    bool16 CanSetDeleteColumnOption() const override;
    ErrorCode SetDeleteColumnOption(TBTableColumnDeleteAttr option) const override;
    bool16 CanGetAlignColumnOption() const override;
    ErrorCode GetAlignColumnOption(TBTableColumnAlignAttr& option) const override;
    bool16 CanSetAlignColumnOption() const override;
    ErrorCode SetAlignColumnOption(TBTableColumnAlignAttr option) const override;
    bool16 CanSetMinWidthColumnOption() const override;
    ErrorCode SetMinWidthColumnOption(const PMReal& width) const override;
    bool16 CanSetMaxWidthColumnOption() const override;
    ErrorCode SetMaxWidthColumnOption(const PMReal& width) const override;
    // Answers for the group of column options at once, which suits enabling a whole panel; the
    // matching queries for cells and rows follow further down.
    bool16 CanSetAnyColumnOptions() const override;
    // The field name belongs to the field-specified width mode, but it is read and written on its
    // own, apart from the mode.
    bool16 CanGetFieldSpecifiedWidthFieldName() const override;
    ErrorCode GetFieldSpecifiedWidthFieldName(PMString& name) const override;
    bool16 CanSetFieldSpecifiedWidthFieldName() const override;
    ErrorCode SetFieldSpecifiedWidthFieldName(const PMString& name) const override;
    bool16 CanGetMergeHorizCellOption() const override;
    ErrorCode GetMergeHorizCellOption(eMergeOption& option) const override;
    bool16 CanGetMergeVertCellOption() const override;
    ErrorCode GetMergeVertCellOption(eMergeOption& option) const override;
    bool16 CanSetMergeHorizCellOption() const override;
    ErrorCode SetMergeHorizCellOption(eMergeOption option) const override;
    bool16 CanSetMergeVertCellOption() const override;
    ErrorCode SetMergeVertCellOption(eMergeOption option) const override;
    bool16 CanSetCellStyleFieldNameCellOption() const override;
    ErrorCode SetCellStyleFieldNameCellOption(const PMString& name) const override;
    bool16 CanGetCellStyleFieldNameCellOption() const override;
    ErrorCode GetCellStyleFieldNameCellOption(PMString& name) const override;
    bool16 CanSetAnyCellOptions() const override;
    bool16 CanGetAllowSingleInstanceRowOption() const override;
    ErrorCode GetAllowSingleInstanceRowOption(bool16& allow) const override;
    bool16 CanSetAllowSingleInstanceRowOption() const override;
    ErrorCode SetAllowSingleInstanceRowOption(bool16 allow) const override;
    bool16 CanGetGroupNameRowOption() const override;
    ErrorCode GetGroupNameRowOption(PMString& name) const override;
    bool16 CanSetGroupNameRowOption() const override;
    ErrorCode SetGroupNameRowOption(const PMString& name) const override;
    bool16 CanGetRowTypeRowOption() const override;
    ErrorCode GetRowTypeRowOption(eRowType& type) const override;
    bool16 CanSetRowTypeRowOption() const override;
    ErrorCode SetRowTypeRowOption(eRowType type) const override;
    bool16 CanGetPopulateWithRowOption() const override;
    ErrorCode GetPopulateWithRowOption(ePopulateWith& with) const override;
    bool16 CanSetPopulateWithRowOption() const override;
    ErrorCode SetPopulateWithRowOption(ePopulateWith with) const override;
    bool16 CanGetDeleteRowOption() const override;
    ErrorCode GetDeleteRowOption(eDeleteRowOption& option) const override;
    bool16 CanSetDeleteRowOption() const override;
    ErrorCode SetDeleteRowOption(eDeleteRowOption option) const override;
    bool16 CanSetAnyRowOptions() const override;
    bool16 IsTableAttrCharSelected() const override;
    // Changes the text selection and not the table, and is meant for a selection that starts on an
    // attribute character.
    ErrorCode AdjustSelectionToExcludeAttrChar() const override;
    // Returns whether an item was found; the reference is written only in that case.
    bool16 GetAssociatedSplinItem(UIDRef& item) const override;
};
