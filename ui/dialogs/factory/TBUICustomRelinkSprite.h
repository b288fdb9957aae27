#pragma once
// The relink table's header and legend: an icon over each column with the divider between
// them, and below the rows a chip for each part of a link, filled when that part is shown.
// A click on a legend chip shows or hides that part in every row; the last part shown
// stays.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "base/PMRect.h"

class IControlView;
class ITBTableController;

class TBUICustomRelinkSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kCustomRelink;
    static constexpr int32 kStripHeight = 20;

    // Neither the view nor the model is held: the model holds the sprite.
    TBUICustomRelinkSprite(IControlView* table, const PMRect& frame, ITBTableController* model);

    int32 GetTypeMask() const override { return kKind; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;
    // (x, y) in the table's view coordinates: on the legend strip.
    bool16 HitTest(int32 x, int32 y) const override;
    // Toggles the part whose legend chip holds x, then rebuilds the dialog's table; false,
    // changing nothing, beyond the last chip.
    bool16 Click(IEvent* event, int32 x, int32 y) override;

private:
    IControlView* fTable;
    PMRect fFrame;
    ITBTableController* fModel;
};
