#pragma once
// QR codes: an item holding the module matrix of a text, drawn in a swatch, one point per
// module; placed into a frame like any content. The codes are made over libqrencode.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/SwatchIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class IQRCodeData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IQRCODEDATA;

    // The text the code holds, as encoded (UTF-8).
    virtual std::string GetText() const = 0;
    // Modules per side; the matrix row by row, true for a dark module.
    virtual int32 GetSize() const = 0;
    virtual bool GetModule(int32 x, int32 y) const = 0;
    // kInvalidUID: black.
    virtual UID GetSwatch() const = 0;
};

namespace QRCodeUtils {

// A business card, as the code of one holds it.
struct BusinessCard {
    PMString fFirstName, fLastName, fJobTitle, fTelephone, fMobile, fEmail, fWebSite, fOrganisation, fStreet, fCity,
        fState, fPostalCode, fCountry;
};

// A new QR code item without parent in the database of `where`, undoably: of a web address,
// of plain text, or of a business card (written as a vCard). `level` is the error correction,
// 0 (7%) to 3 (30%); the swatch colours the dark modules (kInvalidUID: black). kInvalidUID when
// the text is empty or too long for a code, or the level or swatch is no such thing.
UID CreateHyperlinkQRCode(const UIDRef& where, const PMString& url, int32 level, UID swatch);
UID CreatePlainTextQRCode(const UIDRef& where, const PMString& text, int32 level, UID swatch);
UID CreateBusinessCardQRCode(const UIDRef& where, const BusinessCard& card, int32 level, UID swatch);

}  // namespace QRCodeUtils
