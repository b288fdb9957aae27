#pragma once
// The root of the plug-ins' own reference-counted objects (records, fields, XML nodes and
// the like). Not a host interface: it is never queried, and its count never mixes with
// the host's boss counting.

#include "base/BaseTypes.h"

class ITBRefCountedObject {
public:
    // Virtual so that an object can be deleted through any interface of the family.
    virtual ~ITBRefCountedObject() = default;

    // Adds one reference; answers the object itself.
    virtual ITBRefCountedObject* AddRef() = 0;
    // Drops one reference; the object deletes itself when the count reaches 0.
    virtual void Release() = 0;
    virtual int32 GetRefCount() const = 0;
};
