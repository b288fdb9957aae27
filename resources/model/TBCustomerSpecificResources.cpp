// The messages of inline image fields and the custom relink's progress and target.

#include "TBResourceParts.h"

namespace {

void AddCustomerSpecificResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBObjectStyleNotFoundErrorStringKey",
                         "The object style \"~1\" named by the field \"~2\" was not found."},
                        {"0x53500kTBFieldNotFoundTextKey", "The field \"^1\" was not found."},
                        {"0x53500kTBFactoryDialogTitleTextKey", "Custom Relink"},
                        {"0x53500kTBCustomProcessingTextKey", "Relinking ^1 of ^2"},
                        {"0x53500kTBCustomRelinkNoTargetKey", "There is no document or page item to relink."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddCustomerSpecificResources)
