#pragma once
// Interface 0x10b of the application: a call the plug-ins make with a value before they
// look a panel up to close it. Nothing of the headless host's panels depends on it, so it
// changes nothing and answers 0; every call is recorded for tests to read.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

#include <string>
#include <vector>

class IApplicationPanelCall : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLICATIONPANELCALL;

    virtual int32 Call(int32 value) = 0;
    // The calls so far, oldest first ("call 1").
    virtual const std::vector<std::string>& GetRecord() const = 0;
};
