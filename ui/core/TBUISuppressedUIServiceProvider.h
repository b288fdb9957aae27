#pragma once
// Registers the suppressed-UI boss with the host's suppressed-UI service.

#include "objectmodel/CServiceProvider.h"

class TBUISuppressedUIServiceProvider : public CServiceProvider {
public:
    explicit TBUISuppressedUIServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
