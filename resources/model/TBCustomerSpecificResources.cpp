// The customer-specific services on the utility boss (inline image fields, the table pickups,
// the custom relink's passes), the content processor beside the file spider, and the
// messages of inline image fields and of the custom relink's progress and target.

#include "ITBThirdPartyUtils.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddCustomerSpecificResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBCUSTOMERSPECIFICUTILS, kTBCustomerSpecificUtilsServiceImpl},
                          {IID_ITBCUSTOMERTABLEPICKUP, kTBCustomerTablePickupImpl},
                          {IID_ITBCUSTOMRELINK, kTBCustomRelinkImpl},
                          {IID_ITBTHIRDPARTYUTILS, kTBThirdPartyUtilsImpl},
                          {IID_ITBCUSTOMERSPACEANALYSIS, kTBCustomerSpaceAnalysisImpl}}});
    r.fAddIns.push_back({kTBFileSpiderBoss, {{IID_ITBCONTENTPROCESSOR, kTBContentProcessorImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBObjectStyleNotFoundErrorStringKey",
                         "The object style \"~1\" named by the field \"~2\" was not found."},
                        {"0x53500kTBFieldNotFoundTextKey", "The field \"^1\" was not found."},
                        {"0x53500kTBFactoryDialogTitleTextKey", "Custom Relink"},
                        {"0x53500kTBCustomProcessingTextKey", "Relinking ^1 of ^2"},
                        {"0x53500kTBCustomRelinkNoTargetKey", "There is no document or page item to relink."},
                        {"0x53500kTBSaveTextTagsDialogTextKey", "Save the Publication File"},
                        {"0x53500kTBXMLFileTypeTextKey", "XML File"},
                        {"0x53500kTBKestrelbyNoCampaignNumberKey",
                         "The name of the document does not contain a campaign number"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddCustomerSpecificResources)
