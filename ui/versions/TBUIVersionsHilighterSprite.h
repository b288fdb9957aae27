#pragma once
// Marks each record row of a data source table with its record's version: a three-unit bar in
// the colour of the version's layer and, while that version is hidden, a veil over the row.
// Rows are as high as the table's cells, whatever their height.

#include "ITBTableSprite.h"
#include "ITBUIVersionsSprites.h"
#include "TTBRefCountedObject.h"
#include "objectmodel/CPMUnknown.h"

class ITBTableController;

class TBUIVersionsHilighterSprite : public TTBRefCountedObject<ITBTableSprite> {
public:
    TBUIVersionsHilighterSprite(ITBTableController* table, const PMRect& area) : fTable(table), fArea(area) {}

    int32 GetTypeMask() const override { return ITBUIVersionsSprites::kHilighterKind; }
    int32 GetClipKind() const override { return kClipAllColumns; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    ITBTableController* fTable;
    PMRect fArea;
};

class TBUIVersionsSprites : public CPMUnknown<ITBUIVersionsSprites> {
public:
    explicit TBUIVersionsSprites(IPMUnknown* boss) : CPMUnknown<ITBUIVersionsSprites>(boss) {}

    ITBTableSprite* NewVersionsHilighterSprite(ITBTableController* table, const PMRect& area) override;
};
