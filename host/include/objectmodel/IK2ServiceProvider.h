#pragma once
// What a service provider boss says about itself. A boss whose class carries this
// interface provides the services it names to whoever asks the service registry; the
// boss itself is the service (callers query it for the service's own interfaces).

#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class PMString;

class IK2ServiceProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IK2SERVICEPROVIDER;

    // How the registry hands the provider boss out. Codes other than these two are
    // taken as shared.
    enum InstantiationPolicy : int32 {
        kNewInstancePerRequest = 0,  // every query makes a new boss
        kSharedInstance = 2,         // one boss, made at the first query, kept until shut-down
    };

    virtual void GetName(PMString* name) const = 0;
    // The one service of a provider without multiple IDs.
    virtual ServiceID GetServiceID() const = 0;
    virtual bool16 IsDefaultServiceProvider() const = 0;
    virtual InstantiationPolicy GetInstantiationPolicy() const = 0;
    // True: the provider's services are those GetServiceIDs appends, not GetServiceID.
    virtual bool16 HasMultipleIDs() const = 0;
    virtual void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) const = 0;
    // Kept for the providers that answer it; every service runs on the main thread.
    virtual int32 GetThreadingPolicy() const = 0;
};
