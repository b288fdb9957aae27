#pragma once
// Tells the host which document signals the document watch responder wants: after new,
// after open, before save, before save-as and before close.

#include "objectmodel/CServiceProvider.h"

class TBDocWchServiceProvider : public CServiceProvider {
public:
    explicit TBDocWchServiceProvider(IPMUnknown* boss);

    void GetName(PMString* name) const override;
    ServiceID GetServiceID() const override;
    bool16 IsDefaultServiceProvider() const override;
    InstantiationPolicy GetInstantiationPolicy() const override;
    bool16 HasMultipleIDs() const override;
    void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) const override;
};
