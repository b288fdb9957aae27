#pragma once
// TBUICogSprite: a small, faint cog wheel in the lower right corner of a table control,
// drawn at one fixed angle over rows and header alike. A click on its corner is taken by the
// sprite layer and does nothing.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

class IPMUnknown;
class ITBTableController;

class TBUICogSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kCog;

    // Nothing is held: the table keeps the sprite in its own list, and the control holds the
    // table, so a sprite holding the control would keep all three alive for good.
    TBUICogSprite(IPMUnknown* project, ITBTableController* table, IControlView* control);

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    // The corner square the cog is drawn in.
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;
    // The 20 x 20 square at the control's lower right corner, edges included, in the
    // control's view coordinates.
    bool16 HitTest(int32 x, int32 y) const override;

private:
    IControlView* fControl;
};
