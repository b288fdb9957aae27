/*
 * Declares the calls that open, close and look up fields inside a row and that append tabular data
 * to a table. Rows come in as plain TBTableRow pointers, and their real kind is found out in the
 * call.
 */
#pragma once
// ITBTableRowUtils on the utility boss, over the expanded record rows; keeps no state.

#include "ITBTableRowUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBTableRowUtils : public CPMUnknown<ITBTableRowUtils> {
public:
    explicit TBTableRowUtils(IPMUnknown* boss);

    TBTableRow* OpenField(ITBTableController* table, TBTableRow* row, ITBProject* project, ITBField* field,
                          PMString& message) override;
    void CloseField(ITBTableController* table, TBTableRow* row, const PMString& name) override;
    bool16 IsFieldOpen(const TBTableRow* row, const PMString& name) const override;
    int32 AppendTabularRows(ITBTableController* table, ITBRecord* record, const PMString& fieldName,
                            ITBTabularData* data, int32 rowHeight, int32* leftPosition) override;
};
