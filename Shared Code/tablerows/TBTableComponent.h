#pragma once
// What the cell components of a panel table share: their counting, their layout fields and
// where the field's column lies in the panel.

#include "ITBTableComponent.h"
#include "TBRowPool.h"
#include "TTBRefCountedObject.h"

class TBTableComponent : public TTBRefCountedObject<ITBTableComponent> {
public:
    TB_ROW_POOL_ALLOCATED

    // The width of the area left of a panel's first column, the table's row header.
    static constexpr int32 kRowHeaderWidth = 40;

    TBTableComponent(const PMString& fieldName, int32 rowCount, int32 columnCount, int32 rowHeight,
                     int32* leftPosition);

    bool16 IsPartOfPanelFixedHeader(ITBTableController* table) const override;
    // Components that do nothing with clicks answer 0.
    bool16 Click(IEvent*, ITBUITableController*, ITBTableController*, const PMPoint&, int16) override { return kFalse; }
    bool16 DoubleClick(IEvent*, ITBUITableController*, ITBTableController*, const PMPoint&) override { return kFalse; }
    PMRect GetAdjustedDrawRect(ITBTableController* table, int16* fixed) const override;

    const PMString& GetFieldName() const override { return fFieldName; }
    int32 GetRowCount() const override { return fRowCount; }
    int32 GetColumnCount() const override { return fColumnCount; }
    int32 GetRowHeight() const override { return fRowHeight; }
    const PMRect& GetDrawRect() const override { return fDrawRect; }
    void SetDrawRect(const PMRect& rect) override { fDrawRect = rect; }

    // Set by the code that owns the component's row; the component does not read it.
    int32 GetOwnerValue() const { return fOwnerValue; }
    void SetOwnerValue(int32 value) { fOwnerValue = value; }
    // Puts every cell one row height of 20 lower, for a table drawn under a header line.
    bool16 GetTopOffset() const override { return fTopOffset; }
    void SetTopOffset(bool16 offset) { fTopOffset = offset; }

protected:
    int32 fOwnerValue = 0;
    bool16 fTopOffset = kFalse;
    int32 fRowCount = 0;
    PMString fFieldName;
    int32 fColumnCount = 0;
    PMRect fDrawRect;
    int32 fRowHeight = 0;
    // Not owned: the left edge to use when the field's column cannot be found.
    int32* fLeftPosition = nullptr;
};
