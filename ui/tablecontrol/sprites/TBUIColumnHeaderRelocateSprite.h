#pragma once
// TBUIColumnHeaderRelocateSprite: the feedback of dragging the divider of the fixed header
// columns: a thick mark at the border that would become the divider and a thin guide line
// down the table under the pointer, snapping to the mark when the pointer is near it.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "base/PMPoint.h"

class ITBTableController;

class TBUIColumnHeaderRelocateSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kColumnHeaderRelocate;
    static constexpr double kSnapDistance = 40;

    explicit TBUIColumnHeaderRelocateSprite(ITBTableController* table) : fTableController(table) {}

    // The pointer (its x counts) and the mark, in window coordinates; a mark at (-1, -1)
    // shows nothing.
    void SetPosition(const PMPoint& position) { fPosition = position; }
    void SetMark(const PMPoint& mark) { fMark = mark; }
    const PMPoint& GetMark() const { return fMark; }
    // Where the guide line is drawn: the pointer's x, or the mark's when they are near.
    double GuideX() const;

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    // The divider drag redraws the whole control at every pass.
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    PMPoint fPosition;
    PMPoint fMark;
    ITBTableController* fTableController;
};
