#pragma once
// The "epsilon" test plug-in: persistent data of its own on every spline item (a number
// and a reference to another page item), as the system's plug-ins keep theirs.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class PlugIn;

PlugIn* EpsilonPlugIn();

constexpr PluginID kEpsilonPluginID{0x7F00};
constexpr PMIID IID_ITESTITEMNOTE{0x7F01};

class ITestItemNote : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITESTITEMNOTE;
    virtual int32 GetValue() const = 0;
    virtual UID GetPartner() const = 0;
    virtual void Set(int32 value, UID partner) = 0;
};
