#pragma once
// Draws the rows of the default data provider preferences table: a scope with its expand
// icon, scope icon and title; a category heading; a setting's name and value. Changed
// settings, and the scopes and categories holding them, are drawn emphasised and
// underlined.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIPrefsDefaultDataProviderRecordRowRender : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIPrefsDefaultDataProviderRecordRowRender(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    virtual void DrawScopeRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                              int32 rowIndex, PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                              const RectRegion* updateRegion);
    virtual void DrawSettingRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                                int32 rowIndex, PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                const RectRegion* updateRegion);
    virtual void DrawCategoryRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                                 int32 rowIndex, PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                 const RectRegion* updateRegion);
};
