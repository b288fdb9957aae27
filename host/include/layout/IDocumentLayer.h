#pragma once
// A document layer's settings; its items live in the spread layers that name it.

#include "base/PMString.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDocumentLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTLAYER;

    virtual PMString GetName() const = 0;
    virtual bool16 IsVisible() const = 0;
    virtual bool16 IsLocked() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetName(const PMString& name) = 0;
    virtual void SetVisible(bool16 visible) = 0;
    virtual void SetLocked(bool16 locked) = 0;
};
