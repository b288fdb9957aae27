#pragma once
// The service registry as the plug-ins reach it: on the session, under IID 0x120.
// Providers are listed per service in the order their plug-ins registered them.
// Every Query answers one reference to the provider boss's IK2ServiceProvider, or null.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IK2ServiceProvider;

class IK2ServiceRegistry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IK2SERVICEREGISTRY;

    virtual int32 GetServiceProviderCount(ServiceID service) const = 0;
    virtual IK2ServiceProvider* QueryNthServiceProvider(ServiceID service, int32 n) const = 0;
    // Class of the n-th provider, or kInvalidClass.
    virtual ClassID GetNthServiceProviderID(ServiceID service, int32 n) const = 0;
    // The first provider that calls itself the default; without one, the first provider.
    virtual IK2ServiceProvider* QueryDefaultServiceProvider(ServiceID service) const = 0;
    virtual IK2ServiceProvider* QueryServiceProviderByClassID(ServiceID service, ClassID cls) const = 0;
};
