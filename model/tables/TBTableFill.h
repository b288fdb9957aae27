#pragma once
// Fill down as the stateless service on the utility boss (ITBTableFill), for the selection
// suites. The work is TBFillTable's.

#include "ITBTableFill.h"
#include "objectmodel/CPMUnknown.h"

class TBTableFill : public CPMUnknown<ITBTableFill> {
public:
    explicit TBTableFill(IPMUnknown* boss) : CPMUnknown<ITBTableFill>(boss) {}

    ErrorCode FillDown(ITableModel* table, const RowRange& rows, const ColRange& columns,
                       ITBProductGroupWrapper* wrapper) const override;
};
