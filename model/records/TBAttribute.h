/*
 * Keeps a name and a value text behind a reference-counted interface.
 */
#pragma once
// A name/value attribute of a complex field (see ITBAttribute).

#include "ITBAttribute.h"
#include "TTBRefCountedObject.h"

class TBAttribute : public TTBRefCountedObject<ITBAttribute> {
public:
    TBAttribute() = default;
    TBAttribute(const PMString& name, const PMString& value) : fName(name), fValue(value) {}

    // Refers to the member itself: a later SetName or ReadWrite changes what the caller sees.
    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) override { fName = name; }
    const PMString& GetValue() const override { return fValue; }
    void SetValue(const PMString& value) override { fValue = value; }
    // A separate object: setting a text on the clone leaves this one unchanged.
    ITBAttribute* Clone() const override { return new TBAttribute(fName, fValue); }
    void ReadWrite(IPMStream* stream) override;
    bool16 Equals(const ITBAttribute* other) const override;

private:
    PMString fName;
    PMString fValue;
};
