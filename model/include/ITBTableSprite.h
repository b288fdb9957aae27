#pragma once
// An overlay of the panel table control (a drop marker, a drag image). The model only keeps
// sprites in the table controller's lists; the table control draws them.

#include "ITBRefCountedObject.h"

class ITBTableSprite : public ITBRefCountedObject {
public:
    // The bits that ITBTableController::RemoveSprites tests.
    virtual int32 GetTypeMask() const = 0;
};
