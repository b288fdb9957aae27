#pragma once
// The session workspace's layer preference: whether page items that are moved, pasted or
// placed onto another spread keep the document layer they were on, or go to the active
// layer. Off unless the user turned it on.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILayerPrefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYERPREFS;

    virtual bool16 GetPasteRemembersLayers() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetPasteRemembersLayers(bool16 remember) = 0;
};
