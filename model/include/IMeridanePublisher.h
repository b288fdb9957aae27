#pragma once
// The publisher of the companion publishing module, on the project object when the module
// is installed. Each operation answers a status, 0 for success.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class PMString;

class IMeridanePublisher : public IPMUnknown {
public:
    // Fixed by the module.
    static constexpr PMIID kDefaultIID{0x9CF00};

    virtual int32 UpdatePublished() = 0;
    virtual int32 Publish() = 0;
    virtual int32 DeletePublished() = 0;
    virtual int32 GetPublishedName(PMString& name) = 0;
};
