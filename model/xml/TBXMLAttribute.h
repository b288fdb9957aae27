#pragma once
// The plug-in's XML attribute.

#include "ITBXMLAttribute.h"
#include "TTBRefCountedObject.h"

class TBXMLAttribute : public TTBRefCountedObject<ITBXMLAttribute> {
public:
    TBXMLAttribute() = default;
    // The value is set as by SetValue.
    TBXMLAttribute(const PMString& name, const PMString& value,
                   PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall);
    // What the parser hands over: NUL-terminated UTF-16, both kept not translatable.
    TBXMLAttribute(const textchar* name, const textchar* value);

    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) override;
    const PMString& GetValue() const override { return fValue; }
    bool16 GetValueAsBool() const override;
    void SetValue(const PMString& value,
                  PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) override;
    void ReadWrite(IPMStream* stream) override;

private:
    PMString fName;
    PMString fValue;
};
