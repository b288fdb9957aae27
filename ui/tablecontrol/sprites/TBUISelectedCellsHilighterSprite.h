#pragma once
// TBUISelectedCellsHilighterSprite: while selected cells are dragged out of a data source
// panel's table, dims every visible cell of a record row that is not selected, one
// translucent black fill per cell, so the dragged cells keep their own look.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

class ITBTableController;

class TBUISelectedCellsHilighterSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kSelectedCellsHighlighter;
    static constexpr double kDimOpacity = 0.15;

    // `table` keeps the sprite in its list and so outlives it. The control holds `table`, so
    // the sprite does not hold the control: that would keep all three alive for good.
    TBUISelectedCellsHilighterSprite(ITBTableController* table, IControlView* control);

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    ITBTableController* fTableController;
    IControlView* fControl;
};
