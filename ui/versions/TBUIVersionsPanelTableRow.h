#pragma once
// A row of the versions panel's versions table: a header row (one per header field, showing
// that part of every slot name), the common layer row or the row of one version in use.

#include "TBTableRow.h"
#include "base/PMString.h"
#include "drawing/IInterfaceColors.h"

class TBUIVersionsPanelTableRow : public TBTableRow {
public:
    // A header row of that level (0 for the first header field).
    explicit TBUIVersionsPanelTableRow(int32 headerLevel) : fHeaderLevel(headerLevel) {}
    TBUIVersionsPanelTableRow(const PMString& name, int16 visible, const RealAGMColor& colour, int16 hasLayer,
                              int16 errorOnly)
        : fName(name), fVisible(visible ? 1 : 0), fLayerColor(colour), fHasLayer(hasLayer ? 1 : 0),
          fErrorOnly(errorOnly ? 1 : 0)
    {
    }
    ~TBUIVersionsPanelTableRow() override = default;

    // The rows of the versions table are all of this class; nil for a row of another table.
    static TBUIVersionsPanelTableRow* From(TBTableRow* row) { return dynamic_cast<TBUIVersionsPanelTableRow*>(row); }

    bool16 IsHeaderRow() const { return fHeaderLevel >= 0; }
    int32 GetHeaderLevel() const { return fHeaderLevel; }
    int16 IsCommonLayerRow() const { return fIsCommonLayer; }
    void SetCommonLayerRow(int16 common) { fIsCommonLayer = common ? 1 : 0; }
    bool16 IsHeaderOrCommonLayerRow() const { return IsHeaderRow() || fIsCommonLayer != 0; }
    const PMString& GetName() const { return fName; }
    int16 IsVisible() const { return fVisible; }
    void SetVisible(int16 visible) { fVisible = visible ? 1 : 0; }
    int32 IsActiveLayerRow() const { return fIsActiveLayer; }
    void SetActiveLayerRow(int32 active) { fIsActiveLayer = active ? 1 : 0; }
    const RealAGMColor& GetLayerColor() const { return fLayerColor; }
    int16 HasLayer() const { return fHasLayer; }
    int16 IsErrorOnly() const { return fErrorOnly; }

private:
    int32 fHeaderLevel = -1;
    int16 fIsCommonLayer = 0;
    PMString fName;
    int16 fVisible = 0;
    int32 fIsActiveLayer = 0;
    RealAGMColor fLayerColor;
    int16 fHasLayer = 0;
    int16 fErrorOnly = 0;
};
