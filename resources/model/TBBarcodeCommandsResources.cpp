// The messages of the barcode commands' errors.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

// Adds three error texts and then ties each error code to its text's key, in the table whose ID is
// kTBErrorStringTableRsrcID. That table must already be in r.fErrorStringTables: the loop extends
// a table it finds and creates none.
void AddBarcodeCommandsResources(PlugInResources& r)
{
    AddTBStrings(r,
                 {
                     {"0x53500kTBCmdUnknownBarcodeFontErrKey", "No glyph map is known for the barcode font \"~1\"."},
                     {"0x53500kTBCmdBadBarcodeGlyphMapErrKey", "\"~1\" is not a barcode glyph map of the right form."},
                     {"0x53500kTBCmdInterleavedNotDigitsErrKey",
                      "\"~1\" cannot be encoded as Interleaved 2 of 5: it holds characters other than digits."},
                 });
    // Taken by reference, so that the entries land in the table held by r and not in a copy.
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBCmdUnknownBarcodeFontErr, "0x53500kTBCmdUnknownBarcodeFontErrKey"});
        table.fEntries.push_back({kTBCmdBadBarcodeGlyphMapErr, "0x53500kTBCmdBadBarcodeGlyphMapErrKey"});
        table.fEntries.push_back({kTBCmdInterleavedNotDigitsErr, "0x53500kTBCmdInterleavedNotDigitsErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddBarcodeCommandsResources)
