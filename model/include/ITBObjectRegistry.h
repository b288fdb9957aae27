#pragma once
// The set of objects that are alive right now, on the session: an object registers itself
// for its lifetime so that a callback arriving later (on any thread) can tell whether it
// may still touch it. The registry never dereferences the addresses it holds.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBObjectRegistry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBOBJECTREGISTRY;

    // Registering an address already present changes nothing.
    virtual void RegisterObject(void* object) = 0;
    // An address that is not registered (null included) is ignored.
    virtual void UnregisterObject(void* object) = 0;
    virtual bool16 IsRegistered(void* object) const = 0;
};
