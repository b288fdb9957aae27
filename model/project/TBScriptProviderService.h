#pragma once
// Registers the plug-in's script provider with the host's script provider service.

#include "objectmodel/CServiceProvider.h"

class TBScriptProviderService : public CServiceProvider {
public:
    explicit TBScriptProviderService(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
