#pragma once
// One scoped setting of the default data provider preferences: its key, its current and
// default value texts, its value type (ITBUIDialogs::eValueType) with the choices of a
// choice value, and where the table draws and files it. A plain value, copied member by
// member.

#include "base/BaseTypes.h"
#include "base/WideString.h"

struct TBUIPrefDefDataProviderSetting {
    TBUIPrefDefDataProviderSetting() = default;
    TBUIPrefDefDataProviderSetting(int32 index, const WideString& name, const WideString& value,
                                   const WideString& initialValue, int32 valueType, const WideString& choices,
                                   const WideString& description, const WideString& category, int32 nameWidth)
        : fIndex(index),
          fName(name),
          fValue(value),
          fInitialValue(initialValue),
          fValueType(valueType),
          fChoices(choices),
          fDescription(description),
          fCategory(category),
          fNameWidth(nameWidth)
    {
    }

    // Differs from its default, letter case and all.
    bool16 IsChanged() const { return fValue == fInitialValue ? kFalse : kTrue; }

    int32 fIndex = 0;
    WideString fName;
    WideString fValue;
    WideString fInitialValue;
    int32 fValueType = 51;
    WideString fChoices;
    WideString fDescription;
    WideString fCategory;
    int32 fNameWidth = 50;
};
