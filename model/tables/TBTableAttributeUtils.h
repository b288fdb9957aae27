#pragma once
// The table options kept as text attributes (see ITBTableAttributeUtils).

#include "ITBTableAttributeUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBTableAttributeUtils : public CPMUnknown<ITBTableAttributeUtils> {
public:
    explicit TBTableAttributeUtils(IPMUnknown* boss);

    bool16 CharacterHasTableAttribute(ITextModel* story, int32 index) override;
    void GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges) override;
    int32 GetPopulateWith(ITableModel* table, int32 row) override;
    ErrorCode SetPopulateWith(ITableModel* table, int32 row, int32 populateWith) override;
};
