#pragma once
// The root of every host interface. All interfaces of one object (boss) share one
// reference count; asking for an interface the boss lacks answers null.

#include "objectmodel/IDs.h"

class IPMUnknown {
public:
    // Answers the interface with one reference added, or null.
    virtual IPMUnknown* QueryInterface(PMIID iid) const = 0;
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;

protected:
    virtual ~IPMUnknown() = default;
};

// Identity of the boss behind any of its interfaces: answered by every boss with the
// boss object itself, so host code can reach the boss from an interface pointer.
constexpr PMIID IID_IBOSS{0xFFFF0001};
