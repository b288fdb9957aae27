// The texts of the rule-set facade's rule insertion into text.

#include "TBResourceParts.h"

namespace {

void AddRuleSetFacadeTextResources(PlugInResources& r)
{
    // Followed by " - " and the rule's name.
    AddTBStrings(r, {{"0x53500kTBRuleStatusDoesNotExistTextKey", "does not exist"}});
}

}  // namespace

TB_RESOURCE_PART(AddRuleSetFacadeTextResources)
