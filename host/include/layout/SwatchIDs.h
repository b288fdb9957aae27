#pragma once
// IDs of swatches: named colours of a document, kept by its workspace (layout module range).

#include "objectmodel/IDs.h"

constexpr PMIID IID_ISWATCHLIST{0xF07A00};  // ISwatchList: a document's swatches, on its workspace
constexpr PMIID IID_ISWATCH{0xF07A01};      // ISwatch: a swatch's name and colour
constexpr PMIID IID_ISWATCHUTILS{0x16108};  // ISwatchUtils (utility): a document's stock swatches

constexpr ClassID kSwatchBoss{0xF07A00};         // a named colour of a document
constexpr ClassID kNewSwatchCmdBoss{0xF07A01};   // command: a new swatch (item list: the document's workspace)
constexpr ClassID kNewColorCmdBoss{0xF07A02};    // command: a new colour, not listed yet (item list: the workspace)
constexpr ClassID kAddSwatchCmdBoss{0xF07A03};   // command: colours added to the swatch list (item list: the colours)
constexpr ClassID kSetSwatchTintCmdBoss{0xF07A04};  // command: a swatch's tint (item list: the swatch)

constexpr ImplementationID kSwatchListImpl{0xF07A00};
constexpr ImplementationID kSwatchImpl{0xF07A01};
constexpr ImplementationID kNewSwatchCmdImpl{0xF07A02};
constexpr ImplementationID kNewColorCmdImpl{0xF07A03};
constexpr ImplementationID kAddSwatchCmdImpl{0xF07A04};
constexpr ImplementationID kSetSwatchTintCmdImpl{0xF07A05};
constexpr ImplementationID kSwatchUtilsImpl{0xF07A06};

// QR codes: generated items whose modules are drawn in a swatch.
constexpr PMIID IID_IQRCODEDATA{0xF07A10};              // IQRCodeData: a QR code item's modules, text and swatch
constexpr ClassID kQRCodeItemBoss{0xF07A10};            // a QR code: the content of a graphic frame
constexpr ClassID kNewQRCodeItemCmdBoss{0xF07A11};      // command: a new QR code item, without parent
constexpr ImplementationID kQRCodeDataImpl{0xF07A10};
constexpr ImplementationID kNewQRCodeItemCmdImpl{0xF07A11};
