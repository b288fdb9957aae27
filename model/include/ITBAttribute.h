#pragma once
// A name/value attribute of a complex field.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class IPMStream;

class ITBAttribute : public ITBRefCountedObject {
public:
    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual const PMString& GetValue() const = 0;
    virtual void SetValue(const PMString& value) = 0;
    // A new attribute without a reference, with the same name and value.
    virtual ITBAttribute* Clone() const = 0;
    // Name then value, no version.
    virtual void ReadWrite(IPMStream* stream) = 0;
    // Name and value both equal, exactly.
    virtual bool16 Equals(const ITBAttribute* other) const = 0;
};
