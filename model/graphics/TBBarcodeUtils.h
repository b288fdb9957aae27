#pragma once
// ITBBarcodeUtils on the utility boss. Keeps no state. A barcode is written as a small EPS
// file (one unit per module, bars 20 high; a Data Matrix symbol one unit per pixel of
// libdmtx's rendering) in a temporary folder of its own, placed or relinked, embedded, and
// the folder removed; the placed graphic's script labels say what it shows.

#include "ITBBarcodeUtils.h"
#include "ITBFieldDefinition.h"
#include "TBBarcodeSymbols.h"
#include "objectmodel/CPMUnknown.h"

#include <string>
#include <vector>

class IDataBase;
class PMString;

class TBBarcodeUtils : public CPMUnknown<ITBBarcodeUtils> {
public:
    explicit TBBarcodeUtils(IPMUnknown* boss) : CPMUnknown<ITBBarcodeUtils>(boss) {}

    ErrorCode ImportBarcode(const UIDRef& frame, const PMString& data, eBarcodeType type) const override;
    ErrorCode ImportBarcode(const UIDRef& frame, ITBField* field) const override;
    bool16 NeedsUpdating(const UIDRef& frame, ITBField* field) const override;
    ErrorCode UpdateBarcode(const UIDRef& frame, ITBField* field) const override;
    bool16 IsInError(const UIDRef& frame, ITBField* field) const override;
    UIDRef GetSwatchUIDRefOrDefault(IDataBase* db, const PMString& swatchName) const override;
    bool16 IsBarcodeFrame(const UIDRef& item) const override;
    int CheckDigit(const std::vector<int>& digits, int evenWeight, int oddWeight) const override;
    const char* EAN13Parity(int leading) const override;
    std::vector<int> Code128Values(const std::u16string& data, bool16 withFNC1) const override;

    // The EPS text of `data` in `type`, its bars in the swatch's colour (none for the null
    // reference). Throws TBError for data the symbology cannot encode, a type that names
    // no symbology and a swatch that is neither RGB nor CMYK.
    static std::string GenerateBarcodeEPSWithThrow(eBarcodeType type, const PMString& data, const UIDRef& swatch);
    // The EPS text of a linear pattern, with the colour line when `colour` is not empty.
    static std::string EPSText(const TBBarcodeSymbols::Pattern& pattern, const std::string& colour);
    // The pattern of `data` in a linear symbology; throws TBError as above.
    static TBBarcodeSymbols::Pattern PatternWithThrow(eBarcodeType type, const PMString& data);
    // What the swatch label records of a swatch: name, colour space, components and tint;
    // empty for the null reference.
    static PMString GetSwatchDescriptor(const UIDRef& swatch);

private:
    enum eUpdateOrImport { kImport = 0, kUpdate = 1 };

    ErrorCode ImportOrUpdateBarcode(const UIDRef& frame, ITBField* field, eUpdateOrImport mode) const;
    ErrorCode ImportOrUpdateBarcode(const UIDRef& frame, eUpdateOrImport mode, const PMString& data, eBarcodeType type,
                                    const PMString& swatchName) const;
    bool16 IsInError(const UIDRef& frame, eBarcodeType type, const PMString& data, const UIDRef& swatch) const;
    static UIDRef GetSwatchUIDRefWithThrow(IDataBase* db, const PMString& swatchName);
    static std::string StreamSwatchColourWithThrow(const UIDRef& swatch);
    static std::string GenerateDataMatrixEPSWithThrow(const PMString& data, const std::string& colour);
    static std::string StreamEPSHeader(uint64 width, uint64 height, const std::string& colour);
};
