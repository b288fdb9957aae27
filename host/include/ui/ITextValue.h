#pragma once
// The number a number box shows, kept as its text (ITextControlData of the same widget).
// Setting it writes the text and tells kValueChangedMessage on IID_ITEXTVALUE as well.

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ITextValue : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTVALUE;

    // The text read as a number; 0 with `isBlank` set for an empty text, 0 with
    // `conversionError` set for a text that is no number.
    virtual PMReal GetTextAsValue(bool16* isBlank = nullptr, bool16* conversionError = nullptr) const = 0;
    // Values outside the limits are brought to the nearer limit.
    virtual void SetTextFromValue(const PMReal& value, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual void SetLimits(const PMReal& minimum, const PMReal& maximum) = 0;
    virtual PMReal GetMinimum() const = 0;
    virtual PMReal GetMaximum() const = 0;
};
