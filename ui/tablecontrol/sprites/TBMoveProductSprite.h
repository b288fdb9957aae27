#pragma once
// The insertion feedback of rows dragged over a table. TBMoveProductSprite: a 4-unit bar
// centred on the top edge of the target row (the rows go in before it); TBMoveProductBottomSprite:
// an 8-unit bar inside the lower part of the row. A target one past the last row shows in the
// slot below a visible last row; an empty table shows it just below the column header.
// White at half opacity on a dark interface, black on a light one.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "base/PMRect.h"

class ITBUITableController;

class TBMoveProductSprite : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kMoveProduct;

    // The controller is not held: the sprite lives in its own table's list.
    TBMoveProductSprite(ITBUITableController* controller, int32 row) : fRow(row), fUITableController(controller) {}

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

    int32 GetRow() const { return fRow; }
    // The row's rectangle in window coordinates (or the slot after the last row, or the
    // first slot of an empty table); false when the target is out of view.
    bool16 GetTargetRect(PMRect& rect) const;

protected:
    // The bar drawn for the target rectangle.
    virtual PMRect BarRect(const PMRect& target) const;

private:
    int32 fRow;
    ITBUITableController* fUITableController;
};

class TBMoveProductBottomSprite final : public TBMoveProductSprite {
public:
    static constexpr int32 kKind = TBUISpriteKind::kMoveProductBottom;

    TBMoveProductBottomSprite(ITBUITableController* controller, int32 row) : TBMoveProductSprite(controller, row) {}

    int32 GetTypeMask() const override { return kKind; }

protected:
    PMRect BarRect(const PMRect& target) const override;
};
