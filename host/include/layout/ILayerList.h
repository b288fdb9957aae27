#pragma once
// The document's layers in stacking order (first = backmost) and the active one, where
// new page items go.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILayerList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYERLIST;

    virtual int32 GetLayerCount() const = 0;
    virtual UID GetNthLayerUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual int32 GetLayerIndex(UID layer) const = 0;   // -1 when not listed
    virtual UID GetActiveLayerUID() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void InsertLayer(UID layer, int32 at) = 0;  // at -1 or past the end: appended
    virtual void RemoveLayer(int32 index) = 0;
    virtual void SetActiveLayerUID(UID layer) = 0;
};
