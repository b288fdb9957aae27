#pragma once
// Handlers of the barcode commands: EAN-13, EAN-8, UPC-A, Code 128 and Interleaved 2 of 5
// as the characters that draw the symbol when set in a barcode font, the glyph maps of the
// fonts known by name, and the address of a QR-code chart. The check digits and Code 128
// values come from the barcode encoder the drawn barcodes use; this family only maps them
// to a font's characters.

#include "TBCommandHandlers.h"

class TBBarcodeCommands {
public:
    TBBarcodeCommands() = delete;

    // Enters the family's handlers into the table indexed by command number.
    static void Register(TBCommandHandler* table);

    // The setting (scope "Tabrova") holding the address of the QR-code chart service, such as
    // "https://charts.example"; the command adds the path "/chart" and its query.
    static const char* const kQRCodeServiceSetting;
};
