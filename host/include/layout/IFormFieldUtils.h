#pragma once
// Form field values, on the utility boss: Utils<IFormFieldUtils>().

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/IPMUnknown.h"

class IFormFieldUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFORMFIELDUTILS;

    // Empty for an item that is no form field.
    virtual PMString GetValue(const UIDRef& formField) const = 0;
    // One undoable step (kSetFormFieldValueCmdBoss); its error code, left set on failure.
    virtual ErrorCode SetValue(const UIDRef& formField, const PMString& value) const = 0;
};
