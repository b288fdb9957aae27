#pragma once
// The value of a custom field in a record; an advanced (script) custom field may flag it
// as a place-holder.

#include "TBField.h"

class TBComboCustomField : public TBField {
public:
    TBComboCustomField() = default;

    bool16 IsPlaceHolder() const override { return fPlaceHolder != 0 ? kTrue : kFalse; }
    bool16 IsComboCustomField() const override { return kTrue; }
    ITBField* Duplicate() const override;

    virtual void SetPlaceHolder(int16 placeHolder) { fPlaceHolder = placeHolder; }

private:
    int16 fPlaceHolder = 0;
};
