#pragma once
// The error-string services ErrorUtils::PMGetErrorString asks, in registration order:
// services registered here (each held with one reference), then the providers of
// kErrorStringService in the session's service registry.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <vector>

class IErrorStringService;

class ErrorStringServiceRegistry {
public:
    static ErrorStringServiceRegistry& Get();

    void Register(IErrorStringService* service);
    void Unregister(IErrorStringService* service);
    // Drops every registered service (a session ends).
    void Reset();

    // The key of `code` from the first service that knows it; empty when none does.
    PMString LookUp(ErrorCode code) const;

private:
    ErrorStringServiceRegistry() = default;
    ~ErrorStringServiceRegistry();
    std::vector<IErrorStringService*> fServices;
};
