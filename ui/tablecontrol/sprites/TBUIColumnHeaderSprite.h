#pragma once
// TBUIColumnHeaderSprite: the ghost of a column header that follows the pointer while the
// column is moved, with a thick mark where it would land; when it does not move, the ghost
// glides back to its column, halving the distance at each drawing.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "base/PMPoint.h"

class ITBDSVFieldView;
class ITBTableController;

class TBUIColumnHeaderSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kColumnHeader;
    static constexpr int32 kCellHeight = 20;

    // The field view is held for the sprite's life; the model is not used by the sprite.
    TBUIColumnHeaderSprite(ITBTableController* table, ITBDSVFieldView* fieldView);
    ~TBUIColumnHeaderSprite() override;

    // Window coordinates. A mark at (-1, -1) shows no mark.
    void SetPosition(const PMPoint& position) { fPosition = position; }
    const PMPoint& GetPosition() const { return fPosition; }
    void SetMark(const PMPoint& mark) { fMark = mark; }
    const PMPoint& GetMark() const { return fMark; }
    // The glide's frames left; each drawing uses one.
    void SetSnapBackSteps(int32 steps) { fSnapBackSteps = steps; }
    int32 GetSnapBackSteps() const { return fSnapBackSteps; }

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    // What the next drawing touches: the ghost (at its next glide position while gliding,
    // with room above and below) and the mark.
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    bool HasMark() const;
    int32 Width() const;

    PMPoint fPosition;
    PMPoint fMark;
    ITBDSVFieldView* fFieldView;
    int32 fSnapBackSteps = 0;
};
