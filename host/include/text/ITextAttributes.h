#pragma once
// The attributes a style defines itself (not those it takes from its based-on chain).

#include "objectmodel/IPMUnknown.h"
#include "text/AttributeBossList.h"
#include "text/TextIDs.h"

class ITextAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRIBUTES;

    virtual const AttributeBossList& GetAttributes() const = 0;

    // Changes (inside the style commands: journaled for undo). Each attribute of `list`
    // replaces the one of its class; ClearAttributes removes every class `list` holds.
    virtual void ApplyAttributes(const AttributeBossList& list) = 0;
    virtual void ClearAttributes(const AttributeBossList& list) = 0;
};
