#pragma once
// Announces the plug-in's start-up/shut-down service to the host.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IK2ServiceProvider.h"

class TBStartupShutdownServiceProvider : public CPMUnknown<IK2ServiceProvider> {
public:
    explicit TBStartupShutdownServiceProvider(IPMUnknown* boss);

    void GetName(PMString* name) const override;
    ServiceID GetServiceID() const override;
    bool16 IsDefaultServiceProvider() const override;
    InstantiationPolicy GetInstantiationPolicy() const override;
    bool16 HasMultipleIDs() const override;
    void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) const override;
    int32 GetThreadingPolicy() const override;
};
