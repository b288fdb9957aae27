#pragma once
// IDs of swatches: named colours of a document, kept by its workspace (layout module range).

#include "objectmodel/IDs.h"

constexpr PMIID IID_ISWATCHLIST{0xF07A00};  // ISwatchList: a document's swatches, on its workspace
constexpr PMIID IID_ISWATCH{0xF07A01};      // ISwatch: a swatch's name and colour

constexpr ClassID kSwatchBoss{0xF07A00};         // a named colour of a document
constexpr ClassID kNewSwatchCmdBoss{0xF07A01};   // command: a new swatch (item list: the document's workspace)

constexpr ImplementationID kSwatchListImpl{0xF07A00};
constexpr ImplementationID kSwatchImpl{0xF07A01};
constexpr ImplementationID kNewSwatchCmdImpl{0xF07A02};
