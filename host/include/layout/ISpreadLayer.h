#pragma once
// A spread layer: the part of one document layer that lies on one spread. The page
// layer, which holds the spread's pages, names no document layer.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ISpreadLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREADLAYER;

    virtual UID GetDocLayerUID() const = 0;  // kInvalidUID for the page layer
    virtual bool16 IsPagesLayer() const = 0;

    virtual void SetDocLayerUID(UID docLayer) = 0;
    // The document layer's settings, as they apply to this part of it; the page layer is
    // visible and unlocked.
    virtual bool16 IsLocked() const = 0;
    virtual bool16 IsVisible() const = 0;
    // A part of a guide layer (the page layer is none).
    virtual bool16 IsGuideLayer() const = 0;
};
