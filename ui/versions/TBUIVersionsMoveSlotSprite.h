#pragma once
// The arrow shown while a slot of the versions table is dragged: from where the drag began to
// the centre of the hovered slot column, headed at the end and, when the target slot holds
// records already (the two are exchanged) or all versions move, at the start too.

#include "ITBTableSprite.h"
#include "TTBRefCountedObject.h"
#include "base/PMPoint.h"

class ITBTableController;

class TBUIVersionsMoveSlotSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    TBUIVersionsMoveSlotSprite(ITBTableController* table, const PMPoint& start) : fTable(table), fStart(start) {}

    void SetFlags(int16 headAtStart, int16 headAtEnd)
    {
        fHeadAtStart = headAtStart ? 1 : 0;
        fHeadAtEnd = headAtEnd ? 1 : 0;
    }
    void SetEnd(const PMPoint& end) { fEnd = end; }
    const PMPoint& GetStart() const { return fStart; }
    const PMPoint& GetEnd() const { return fEnd; }
    int16 HasHeadAtStart() const { return fHeadAtStart; }

    int32 GetTypeMask() const override { return 0; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    int16 fHeadAtStart = 0;
    int16 fHeadAtEnd = 0;
    ITBTableController* fTable;
    PMPoint fStart;
    PMPoint fEnd;
};
