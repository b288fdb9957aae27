// Images made from field content: barcodes and base64 images on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddGeneratedImagesResources(PlugInResources& r)
{
    r.fAddIns.push_back(
        {kUtilsBoss,
         {{IID_ITBBASE64IMAGEIMPORT, kTBBase64ImageImportImpl}, {IID_ITBBARCODEUTILS, kTBBarcodeUtilsImpl}}});
    // Keys of the script labels on placed graphics: never shown, named so that no key of the
    // plug-in is without a text.
    AddTBStrings(r, {
                        {"0x53500kTBContentDescriptionScriptLabelKey", "What the graphic shows"},
                        {"0x53500kTBSHA256ScriptLabelKey", "Digest of the field content"},
                        {"0x53500kTBBarcodeDataScriptLabelKey", "Barcode data"},
                        {"0x53500kkTBBarcodeTypeScriptLabelKey", "Barcode type"},
                        {"0x53500kTBContentSwatchDescriptionScriptLabelKey", "Barcode swatch"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddGeneratedImagesResources)
