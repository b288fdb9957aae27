#pragma once
// An overlay of a table control (a drop marker, a drag image, an image preview). The model
// only keeps sprites in the table controller's two lists; the table control draws them,
// clipped by their clip kind (the overlay sprites) or free (the image preview sprites,
// which are retired once they are no longer alive).

#include "ITBRefCountedObject.h"
#include "base/BaseTypes.h"

class IEvent;
class IGraphicsContext;
class IGraphicsPort;
class ITBImageSprite;
class RectRegion;

class ITBTableSprite : public ITBRefCountedObject {
public:
    // What the clipped drawing confines a sprite to.
    enum eClipKind : int32 { kClipNone = 0, kClipScrollingColumns = 1, kClipFrozenColumns = 2, kClipAllColumns = 3 };

    // The bits that ITBTableController::RemoveSprites tests.
    virtual int32 GetTypeMask() const = 0;
    virtual int32 GetClipKind() const { return kClipNone; }
    // What the sprite paints, in the control's window coordinates: a new region the caller
    // deletes, empty while the sprite shows nothing.
    virtual RectRegion* QueryUpdateRegion() const = 0;
    virtual void Draw(IGraphicsPort* port, IGraphicsContext* context) = 0;
    // 0 when a free sprite has finished and may be discarded.
    virtual int16 IsAlive() const { return 1; }
    // A click at (x, y) in the control's view coordinates; false when not handled.
    virtual bool16 Click(IEvent* /*event*/, int32 /*x*/, int32 /*y*/) { return kFalse; }
    virtual bool16 DoubleClick(IEvent* /*event*/, int32 /*x*/, int32 /*y*/) { return kFalse; }
    virtual bool16 HitTest(int32 /*x*/, int32 /*y*/) const { return kFalse; }
    // The sprite as an image preview sprite; nil for the others.
    virtual ITBImageSprite* GetImageSprite() { return nullptr; }
};
