// What the population of a library drop says: its progress, its undo step and why it
// refused to populate.

#include "TBResourceParts.h"

namespace {

void AddLibraryDropResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBPopulatingKey", "Populating"},
                        {"0x53500kTBPopulateLibraryKey", "Populate Library Items"},
                        {"0x53500kTBFormattingRulesDoNotSupportRelational",
                         "The dropped items were not populated: formatting rules and rule sets do not support "
                         "relational data sources."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddLibraryDropResources)
