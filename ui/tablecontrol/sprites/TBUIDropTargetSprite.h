#pragma once
// Where a drop lands when it inserts no rows. TBUIDropTargetSprite darkens the target row
// (black at half opacity on either interface: the row shows through); TBUIDropTargetSprite2
// outlines the whole table with a 3-unit line lying 1.5 units inside the control's box, so
// that the line reaches the box's edge.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"

class ITBUITableController;

class TBUIDropTargetSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kDropTarget;

    // The controller is not held: the sprite lives in its own table's list.
    TBUIDropTargetSprite(ITBUITableController* controller, int32 row) : fRow(row), fUITableController(controller) {}

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    // The row's rectangle; empty while the row is out of view.
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

    int32 GetRow() const { return fRow; }

private:
    int32 fRow;
    ITBUITableController* fUITableController;
};

class TBUIDropTargetSprite2 final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kWholeTableDropTarget;

    explicit TBUIDropTargetSprite2(ITBUITableController* controller) : fUITableController(controller) {}

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    // The control's box.
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    ITBUITableController* fUITableController;
};
