#include "TBXMLAttribute.h"

#include "base/IPMStream.h"

TBXMLAttribute::TBXMLAttribute(const PMString& name, const PMString& value, PMString::TranslateFlag translate)
    : fName(name)
{
    SetValue(value, translate);
}

TBXMLAttribute::TBXMLAttribute(const textchar* name, const textchar* value) : fName(name), fValue(value)
{
    fName.SetTranslatable(kFalse);
    fValue.SetTranslatable(kFalse);
}

void TBXMLAttribute::SetName(const PMString& name)
{
    fName = name;
}

bool16 TBXMLAttribute::GetValueAsBool() const
{
    PMString value(fValue);
    value.ToUpper();
    return value == PMString("TRUE") || value == PMString("YES") || value == PMString("Y") || value == PMString("1");
}

void TBXMLAttribute::SetValue(const PMString& value, PMString::TranslateFlag translate)
{
    fValue = value;
    if (translate != PMString::kTranslateDuringCall) {
        fValue.SetTranslatable(kFalse);
        return;
    }
    fValue.SetTranslatable(kTrue);
    fValue.Translate();
}

void TBXMLAttribute::ReadWrite(IPMStream* stream)
{
    // The version is there for future layouts; nothing reads it yet.
    int16 version = 1;
    stream->XferInt16(version);
    fName.ReadWrite(stream);
    fValue.ReadWrite(stream);
}
