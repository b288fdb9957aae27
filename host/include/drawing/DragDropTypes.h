#pragma once
// The words of drag and drop: flavours (four-character codes, the first character in the
// most significant byte), what a target answers when a drag comes over it, and the data an
// item of a drag carries for one flavour.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <string>
#include <vector>

using PMFlavor = uint32;

constexpr PMFlavor MakeFlavor(const char (&code)[5])
{
    return (static_cast<uint32>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32>(static_cast<unsigned char>(code[3]));
}

constexpr PMFlavor kNoFlavor = 0;
constexpr PMFlavor kTextFlavor = MakeFlavor("TEXT");         // plain text
constexpr PMFlavor kUnicodeTextFlavor = MakeFlavor("utxt");  // Unicode text
constexpr PMFlavor kPageItemFlavor = MakeFlavor("PMPI");     // page items (snippet bytes)

// "'TEXT'"; a code with a character outside printable ASCII as hex.
std::string FlavorName(PMFlavor flavor);

// How a target would take a drag: not at all, as a copy or as a move, and in which flavour.
struct DragDropTargetResponse {
    enum Kind : int32 { kWontAccept = 0, kCopy = 1, kMove = 2 };
    Kind fKind = kWontAccept;
    PMFlavor fFlavor = kNoFlavor;

    bool CanDrop() const { return fKind != kWontAccept; }
};
inline const DragDropTargetResponse kWontAcceptTargetResponse{};

// What an exchange handler answers about taking an item in: whether it can, in which of
// the host's flavours, from which outside flavour (0: none).
struct DataExchangeResponse {
    bool16 fCanDo = kFalse;
    PMFlavor fInternalFlavor = kNoFlavor;
    PMFlavor fExternalFlavor = kNoFlavor;
    int16 fFlags = 0;
};

// An item's data for one flavour: text, bytes (page items come as snippet bytes), or the
// items of a document the drag started in.
struct FlavorData {
    PMString fText;
    std::vector<uint8> fBytes;
    UIDList fItems;
};
