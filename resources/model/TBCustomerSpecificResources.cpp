// The messages of inline image fields.

#include "TBResourceParts.h"

namespace {

void AddCustomerSpecificResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBObjectStyleNotFoundErrorStringKey",
                         "The object style \"~1\" named by the field \"~2\" was not found."},
                        {"0x53500kTBFieldNotFoundTextKey", "The field \"^1\" was not found."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddCustomerSpecificResources)
