// The families of the general utility service whose work lies in later subsystems, on the
// utility boss beside the service that hands its operations on to them.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddUtilityFamiliesResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBTAGPROCESSORRUNS, kTBTagProcessorRunsImpl},
                          {IID_ITBDOCUMENTFIELDUTILS, kTBDocumentFieldUtilsImpl},
                          {IID_ITBGRAPHICFRAMEUTILS, kTBGraphicFrameUtilsImpl},
                          {IID_ITBDSVPACKAGEREADER, kTBDSVPackageReaderImpl},
                          {IID_ITBLUASCRIPTLOADER, kTBLUAScriptLoaderImpl},
                          {IID_ITBCOMPUTEDFIELDIMAGE, kTBComputedFieldImageImpl},
                          {IID_ITBFIELDCOMMANDS, kTBFieldCommandsImpl},
                          {IID_ITBHTMLTEXTPARSING, kTBHTMLTextParsingImpl},
                          {IID_ITBDOCUMENTUPDATEPASSES, kTBDocumentUpdatePassesImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddUtilityFamiliesResources)
