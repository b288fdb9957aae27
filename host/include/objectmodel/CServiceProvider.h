#pragma once
// Base of service providers: the common answers, so that a provider states only what
// differs (its service ID at least). A provider is shared and not the default one
// unless it says otherwise.

#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IK2ServiceProvider.h"

class CServiceProvider : public CPMUnknown<IK2ServiceProvider> {
public:
    explicit CServiceProvider(IPMUnknown* boss) : CPMUnknown<IK2ServiceProvider>(boss) {}
    ~CServiceProvider() override = default;

    void GetName(PMString* name) const override
    {
        if (name) name->clear();
    }
    bool16 IsDefaultServiceProvider() const override { return kFalse; }
    InstantiationPolicy GetInstantiationPolicy() const override { return kSharedInstance; }
    bool16 HasMultipleIDs() const override { return kFalse; }
    void GetServiceIDs(K2Vector<ServiceID>&) const override {}
    int32 GetThreadingPolicy() const override { return 0; }
};
