#pragma once
// The options of the companion publishing module, which that module (not part of this
// system) attaches to the project object when it is installed. Its presence on a project
// tells that the module is there.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IMeridaneOptions : public IPMUnknown {
public:
    // Fixed by the module.
    static constexpr PMIID kDefaultIID{0x9CF03};

    virtual bool16 GetPublishOnSynchronize() = 0;
};
