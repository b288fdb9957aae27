#pragma once
// Barcode frames, on the utility boss: a barcode field's content drawn as the symbology its
// definition names, placed in a graphic frame and embedded; the placed graphic carries
// script labels telling what it shows, which later updates compare with the field.
//
// Only what the document update calls is declared so far.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class UIDRef;

class ITBBarcodeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBBARCODEUTILS;

    // The field's barcode in place of the frame's content. 0, or an error code.
    virtual ErrorCode ImportBarcode(const UIDRef& frame, ITBField* field) const = 0;
    // False without a field or definition; otherwise whether the frame no longer shows the
    // field's barcode.
    virtual bool16 NeedsUpdating(const UIDRef& frame, ITBField* field) const = 0;
    // The frame's graphic takes the field's barcode, keeping its place. 0, or an error code.
    virtual ErrorCode UpdateBarcode(const UIDRef& frame, ITBField* field) const = 0;
};
