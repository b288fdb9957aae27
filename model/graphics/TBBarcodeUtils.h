#pragma once
// ITBBarcodeUtils on the utility boss. Keeps no state. A barcode is written as a small EPS
// file (one unit per module, bars 20 high) in the host's roaming data folder, placed or
// relinked, embedded, and the file deleted; the placed graphic's script labels say what it
// shows. Of the symbologies, EAN-13, EAN-8, UPC-A, Code 128, GS1-128 and EAN-14 are drawn;
// the others fail as an invalid type.

#include "ITBBarcodeUtils.h"
#include "ITBFieldDefinition.h"
#include "TBBarcodeSymbols.h"
#include "objectmodel/CPMUnknown.h"

#include <string>

class IDFile;
class IDataBase;
class PMString;

class TBBarcodeUtils : public CPMUnknown<ITBBarcodeUtils> {
public:
    explicit TBBarcodeUtils(IPMUnknown* boss) : CPMUnknown<ITBBarcodeUtils>(boss) {}

    ErrorCode ImportBarcode(const UIDRef& frame, ITBField* field) const override;
    bool16 NeedsUpdating(const UIDRef& frame, ITBField* field) const override;
    ErrorCode UpdateBarcode(const UIDRef& frame, ITBField* field) const override;

    // True when the frame does not show the field's current barcode.
    bool16 IsInError(const UIDRef& frame, ITBField* field) const;

    // The EPS text of a linear pattern, with the colour line when `colour` is not empty.
    static std::string EPSText(const TBBarcodeSymbols::Pattern& pattern, const std::string& colour);
    // The pattern of `data` in the symbology; throws TBError for data it cannot encode and
    // for a type this build does not draw.
    static TBBarcodeSymbols::Pattern PatternWithThrow(eBarcodeType type, const PMString& data);

private:
    enum eUpdateOrImport { kImport = 0, kUpdate = 1 };

    ErrorCode ImportOrUpdateBarcode(const UIDRef& frame, ITBField* field, eUpdateOrImport mode) const;
    ErrorCode ImportOrUpdateBarcode(const UIDRef& frame, eUpdateOrImport mode, const PMString& data, eBarcodeType type,
                                    const PMString& swatchName) const;
    bool16 IsInError(const UIDRef& frame, eBarcodeType type, const PMString& data, const UIDRef& swatch) const;
    static UIDRef GetSwatchUIDRefWithThrow(IDataBase* db, const PMString& swatchName);
    static PMString GetSwatchDescriptor(const UIDRef& swatch);
    static std::string SwatchColourWithThrow(const UIDRef& swatch);
    static IDFile GetIDFileForEPS(const PMString& data);
};
