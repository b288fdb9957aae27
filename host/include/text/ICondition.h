#pragma once
// One text condition of a document (kConditionBoss). Text carrying conditions is hidden
// while every condition it carries is hidden. Changed only through the commands of
// ConditionUtils.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/ConditionIDs.h"

class ICondition : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICONDITION;

    virtual const PMString& GetName() const = 0;
    virtual bool16 IsVisible() const = 0;
    // The host's default appearance of a new condition: an indicator colour by name.
    virtual const PMString& GetIndicatorColor() const = 0;

    virtual void SetName(const PMString& name) = 0;
    virtual void SetVisible(bool16 visible) = 0;
};
