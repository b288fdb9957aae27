/*
 * Keeps a set of object addresses that are compared but never dereferenced. Registering an address
 * twice stores it once, so a single UnregisterObject removes it.
 */
#include "TBObjectRegistry.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

TBObjectRegistry::TBObjectRegistry(IPMUnknown* boss) : CPMUnknown<ITBObjectRegistry>(boss) {}

void TBObjectRegistry::RegisterObject(void* object)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fObjects.insert(object);
}

void TBObjectRegistry::UnregisterObject(void* object)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fObjects.erase(object);
}

bool16 TBObjectRegistry::IsRegistered(void* object) const
{
    // The answer describes the moment the lock is held; another thread may change the set right
    // afterwards.
    std::lock_guard<std::mutex> lock(fMutex);
    return fObjects.count(object) != 0 ? kTrue : kFalse;
}

REGISTER_IMPLEMENTATION(TBObjectRegistry, kTBObjectRegistryImpl)
