#pragma once
// A suite of the active selection: the system's table options (column, row and cell
// options, population data, filter) of the selected table cells, and the hidden
// table-attribute character that carries them in a cell's text. Callers ask a Can
// operation first: a Get with no concrete suite succeeds and leaves its output alone.

#include "ITBTablePopulationData.h"
#include "TBID.h"
#include "TBTableCellOptions.h"
#include "TBTableColumnOptions.h"
#include "TBTableRowOptions.h"
#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

class ITBDSVFilter;

class ITBTableAttrSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEATTRSUITE;

    using TBTableColumnWidthAttr = TBTableColumnOptions::TBTableColumnWidthAttr;
    using TBTableColumnDeleteAttr = TBTableColumnOptions::TBTableColumnDeleteAttr;
    using TBTableColumnAlignAttr = TBTableColumnOptions::TBTableColumnAlignAttr;
    using eMergeOption = TBTableCellOptions::eMergeOption;
    using eRowType = TBTableRowOptions::eRowType;
    using ePopulateWith = TBTableRowOptions::ePopulateWith;
    using eDeleteRowOption = TBTableRowOptions::eDeleteRowOption;

    virtual bool16 CanGetTablePopulationData() const = 0;
    virtual bool16 CanSetTablePopulationData() const = 0;
    // Gives the table's label to `data` as its text; parsing it is data->Read's job.
    virtual ErrorCode GetTablePopulationData(ITBTablePopulationData* data) const = 0;
    virtual ErrorCode SetTablePopulationData(ITBTablePopulationData* data) const = 0;
    virtual bool16 CanGetTablePopulationCellData() const = 0;
    virtual bool16 CanSetTablePopulationCellData() const = 0;
    // Fills `data` only when every selected cell holds the same cell data.
    virtual ErrorCode GetTablePopulationCellData(ITBTablePopulationData::CellData* data) const = 0;
    virtual ErrorCode SetTablePopulationCellData(ITBTablePopulationData::CellData* data) const = 0;
    virtual bool16 CanQueryTableFilterData() const = 0;
    virtual void QueryTableFilterData(InterfacePtr<ITBDSVFilter>& filter) const = 0;
    virtual bool16 CanSetTableFilterData() const = 0;
    virtual ErrorCode SetTableFilterData(ITBDSVFilter* filter) const = 0;

    virtual bool16 CanGetWidthColumnOption() const = 0;
    virtual ErrorCode GetWidthColumnOption(TBTableColumnWidthAttr& option) const = 0;
    virtual bool16 CanGetMinWidthColumnOption() const = 0;
    virtual ErrorCode GetMinWidthColumnOption(PMReal& width) const = 0;
    virtual bool16 CanGetMaxWidthColumnOption() const = 0;
    virtual ErrorCode GetMaxWidthColumnOption(PMReal& width) const = 0;
    virtual bool16 CanGetDeleteColumnOption() const = 0;
    virtual ErrorCode GetDeleteColumnOption(TBTableColumnDeleteAttr& option) const = 0;
    virtual bool16 CanSetWidthColumnOption() const = 0;
    virtual ErrorCode SetWidthColumnOption(TBTableColumnWidthAttr option) const = 0;
    virtual bool16 CanSetDeleteColumnOption() const = 0;
    virtual ErrorCode SetDeleteColumnOption(TBTableColumnDeleteAttr option) const = 0;
    virtual bool16 CanGetAlignColumnOption() const = 0;
    virtual ErrorCode GetAlignColumnOption(TBTableColumnAlignAttr& option) const = 0;
    virtual bool16 CanSetAlignColumnOption() const = 0;
    virtual ErrorCode SetAlignColumnOption(TBTableColumnAlignAttr option) const = 0;
    virtual bool16 CanSetMinWidthColumnOption() const = 0;
    virtual ErrorCode SetMinWidthColumnOption(const PMReal& width) const = 0;
    virtual bool16 CanSetMaxWidthColumnOption() const = 0;
    virtual ErrorCode SetMaxWidthColumnOption(const PMReal& width) const = 0;
    virtual bool16 CanSetAnyColumnOptions() const = 0;
    virtual bool16 CanGetFieldSpecifiedWidthFieldName() const = 0;
    virtual ErrorCode GetFieldSpecifiedWidthFieldName(PMString& name) const = 0;
    virtual bool16 CanSetFieldSpecifiedWidthFieldName() const = 0;
    virtual ErrorCode SetFieldSpecifiedWidthFieldName(const PMString& name) const = 0;

    virtual bool16 CanGetMergeHorizCellOption() const = 0;
    virtual ErrorCode GetMergeHorizCellOption(eMergeOption& option) const = 0;
    virtual bool16 CanGetMergeVertCellOption() const = 0;
    virtual ErrorCode GetMergeVertCellOption(eMergeOption& option) const = 0;
    virtual bool16 CanSetMergeHorizCellOption() const = 0;
    virtual ErrorCode SetMergeHorizCellOption(eMergeOption option) const = 0;
    virtual bool16 CanSetMergeVertCellOption() const = 0;
    virtual ErrorCode SetMergeVertCellOption(eMergeOption option) const = 0;
    virtual bool16 CanSetCellStyleFieldNameCellOption() const = 0;
    virtual ErrorCode SetCellStyleFieldNameCellOption(const PMString& name) const = 0;
    virtual bool16 CanGetCellStyleFieldNameCellOption() const = 0;
    virtual ErrorCode GetCellStyleFieldNameCellOption(PMString& name) const = 0;
    virtual bool16 CanSetAnyCellOptions() const = 0;

    virtual bool16 CanGetAllowSingleInstanceRowOption() const = 0;
    virtual ErrorCode GetAllowSingleInstanceRowOption(bool16& allow) const = 0;
    virtual bool16 CanSetAllowSingleInstanceRowOption() const = 0;
    virtual ErrorCode SetAllowSingleInstanceRowOption(bool16 allow) const = 0;
    virtual bool16 CanGetGroupNameRowOption() const = 0;
    virtual ErrorCode GetGroupNameRowOption(PMString& name) const = 0;
    virtual bool16 CanSetGroupNameRowOption() const = 0;
    virtual ErrorCode SetGroupNameRowOption(const PMString& name) const = 0;
    virtual bool16 CanGetRowTypeRowOption() const = 0;
    virtual ErrorCode GetRowTypeRowOption(eRowType& type) const = 0;
    virtual bool16 CanSetRowTypeRowOption() const = 0;
    virtual ErrorCode SetRowTypeRowOption(eRowType type) const = 0;
    virtual bool16 CanGetPopulateWithRowOption() const = 0;
    virtual ErrorCode GetPopulateWithRowOption(ePopulateWith& with) const = 0;
    virtual bool16 CanSetPopulateWithRowOption() const = 0;
    virtual ErrorCode SetPopulateWithRowOption(ePopulateWith with) const = 0;
    virtual bool16 CanGetDeleteRowOption() const = 0;
    virtual ErrorCode GetDeleteRowOption(eDeleteRowOption& option) const = 0;
    virtual bool16 CanSetDeleteRowOption() const = 0;
    virtual ErrorCode SetDeleteRowOption(eDeleteRowOption option) const = 0;
    virtual bool16 CanSetAnyRowOptions() const = 0;

    // True when the text selection starts on, or a caret stands before, an attribute character.
    virtual bool16 IsTableAttrCharSelected() const = 0;
    // Moves a selection starting at a cell's first character off the attribute character;
    // never changes the document.
    virtual ErrorCode AdjustSelectionToExcludeAttrChar() const = 0;
    // The frame item that holds the first text frame of the table's story.
    virtual bool16 GetAssociatedSplinItem(UIDRef& item) const = 0;

    virtual ~ITBTableAttrSuite() = default;
};
