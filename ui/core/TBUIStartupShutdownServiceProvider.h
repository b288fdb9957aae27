#pragma once
// Announces the user interface's start-up and shut-down service to the host, with the
// answers the model plug-in's provider gives.

#include "objectmodel/CServiceProvider.h"

class TBUIStartupShutdownServiceProvider : public CServiceProvider {
public:
    explicit TBUIStartupShutdownServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    void GetName(PMString* name) const override;
    ServiceID GetServiceID() const override;
};
