#pragma once
// A page item's graphic attributes beyond its stroke weight and alignment (IGraphicStyle),
// each kept under its attribute class (layout/LayoutIDs.h): a real number (crop amounts,
// line ends, switches) or a UID (fill and stroke swatches). An attribute that is not set
// reads as absent. On kApplyGraphicAttributesCmdBoss the same interface holds what the
// command gives its items. Stored with the item; changed only by that command.

#include "base/PMReal.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <map>

class IGraphicAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICATTRIBUTES;

    // What kFittingAttrBoss asks of new content, as the frame's fitting options keep it.
    enum Fitting : int32 { kFitNone = 0, kFitContentProportionally = 1, kFillProportionally = 2, kFitContentToFrame = 3 };

    struct Value {
        bool fIsUID = false;
        PMReal fReal = 0.0;
        UID fUID = kInvalidUID;
        bool operator==(const Value&) const = default;
    };

    // False, `value` unchanged, when the attribute is not set.
    virtual bool16 GetReal(ClassID attribute, PMReal& value) const = 0;
    virtual bool16 GetUID(ClassID attribute, UID& value) const = 0;
    virtual const std::map<uint32, Value>& GetAll() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetReal(ClassID attribute, const PMReal& value) = 0;
    virtual void SetUID(ClassID attribute, UID value) = 0;
};
