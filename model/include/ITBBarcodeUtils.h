#pragma once
// Barcode frames, on the utility boss: a barcode field's content drawn as the symbology its
// definition names, placed in a graphic frame and embedded; the placed graphic carries
// script labels telling what it shows, which later updates compare with the field.

#include "ITBFieldDefinition.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class IDataBase;
class ITBField;
class PMString;
class UIDRef;

class ITBBarcodeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBBARCODEUTILS;

    // A barcode of `data` in `type`, without a swatch, in place of the frame's content. 0, or
    // an error code with the frame as it was.
    virtual ErrorCode ImportBarcode(const UIDRef& frame, const PMString& data, eBarcodeType type) const = 0;
    // The field's barcode in place of the frame's content. 0, or an error code with the frame
    // as it was.
    virtual ErrorCode ImportBarcode(const UIDRef& frame, ITBField* field) const = 0;
    // False without a field or definition; otherwise whether the frame no longer shows the
    // field's barcode.
    virtual bool16 NeedsUpdating(const UIDRef& frame, ITBField* field) const = 0;
    // The frame's graphic takes the field's barcode, keeping its place. 0, or an error code.
    virtual ErrorCode UpdateBarcode(const UIDRef& frame, ITBField* field) const = 0;
    // True when the frame does not show the field's current barcode: it does not hold
    // exactly one item, or holds a drawn barcode of other data, type or swatch. Content that
    // is no drawn barcode is never in error.
    virtual bool16 IsInError(const UIDRef& frame, ITBField* field) const = 0;
    // The document's swatch of that name, its default swatch for an empty name, the null
    // reference when there is no swatch of that name.
    virtual UIDRef GetSwatchUIDRefOrDefault(IDataBase* db, const PMString& swatchName) const = 0;
    // True for a graphic frame whose own label says it shows a drawn barcode.
    virtual bool16 IsBarcodeFrame(const UIDRef& item) const = 0;

    // ---- The symbologies' arithmetic, which the command language's font barcodes share.
    // The modulo-10 check digit of `digits` (each 0 to 9), weighting a digit `evenWeight` at
    // the even positions counted from 0 and `oddWeight` at the odd ones.
    virtual int CheckDigit(const std::vector<int>& digits, int evenWeight, int oddWeight) const = 0;
    // The sets of digits 2 to 7 of an EAN-13 symbol whose leading digit is `leading`: six
    // letters, each 'L' or 'G'; "" for another value.
    virtual const char* EAN13Parity(int leading) const = 0;
    // The Code 128 symbol values of `data`: the start code, FNC1 when asked, the data's values
    // and the check value; none for data that code set B cannot hold.
    virtual std::vector<int> Code128Values(const std::u16string& data, bool16 withFNC1) const = 0;
};
