#pragma once
// The attributes of an element in a serialiser's StartElement event, in document order.
// Valid for the length of the event only.

#include "base/BaseTypes.h"
#include "base/WideString.h"

class ISAXAttributeList {
public:
    virtual int32 GetLength() const = 0;
    // The qualified name ("prefix:local" when the attribute has a namespace prefix).
    virtual WideString GetName(int32 index) const = 0;
    virtual WideString GetValue(int32 index) const = 0;

protected:
    ~ISAXAttributeList() = default;
};
