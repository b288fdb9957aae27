#pragma once
// The session's registry of live objects: a set of addresses behind one mutex, so that
// any thread may register, unregister and ask.

#include "ITBObjectRegistry.h"

#include "objectmodel/CPMUnknown.h"

#include <mutex>
#include <set>

class TBObjectRegistry : public CPMUnknown<ITBObjectRegistry> {
public:
    explicit TBObjectRegistry(IPMUnknown* boss);

    void RegisterObject(void* object) override;
    void UnregisterObject(void* object) override;
    bool16 IsRegistered(void* object) const override;

private:
    mutable std::mutex fMutex;
    std::set<void*> fObjects;
};
