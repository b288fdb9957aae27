#pragma once
// One attribute of an XML element of the plug-in's own tree: a name and a value, both
// host strings. Names need not be unique on an element; lookups take the first match.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class IPMStream;

class ITBXMLAttribute : public ITBRefCountedObject {
public:
    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual const PMString& GetValue() const = 0;
    // True when the value, upper-cased, is "TRUE", "YES", "Y" or "1".
    virtual bool16 GetValueAsBool() const = 0;
    // With kTranslateDuringCall the value is a string-table key: it is marked translatable
    // and translated now. Otherwise it is stored as it stands and marked not translatable.
    virtual void SetValue(const PMString& value,
                          PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) = 0;
    // The record inside host persistence: version (int16, written as 1), name, value.
    virtual void ReadWrite(IPMStream* stream) = 0;
};
