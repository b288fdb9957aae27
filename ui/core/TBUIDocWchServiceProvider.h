#pragma once
// Registers the user interface's document responder for the document signals it answers.

#include "objectmodel/CServiceProvider.h"

class TBUIDocWchServiceProvider : public CServiceProvider {
public:
    explicit TBUIDocWchServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    void GetName(PMString* name) const override;
    ServiceID GetServiceID() const override;
    InstantiationPolicy GetInstantiationPolicy() const override { return kNewInstancePerRequest; }
    bool16 HasMultipleIDs() const override { return kTrue; }
    void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) const override;
};
