#pragma once
// The value a form field shows (a text field's text, a button's value). Changed through
// IFormFieldUtils, which journals it.

#include "base/PMString.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/IPMUnknown.h"

class IFormFieldValue : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFORMFIELDVALUE;

    virtual const PMString& GetValue() const = 0;
    // Inside a command: journaled for undo.
    virtual void SetValue(const PMString& value) = 0;
};
