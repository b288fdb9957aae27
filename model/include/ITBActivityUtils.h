#pragma once
// A service on the utility boss told when a long activity of the plug-in begins and ends
// (6 a product template's population, 7 a graphic import). Installed by a companion; the
// plug-in itself provides none, and callers go on without it.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

// Kept beside the interface: no implementation of the plug-in is registered under it.
constexpr PMIID IID_ITBACTIVITYUTILS{0x535A9};

class ITBActivityUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBACTIVITYUTILS;

    virtual void BeginActivity(int32 code) = 0;
    virtual void EndActivity(int32 code) = 0;
};
