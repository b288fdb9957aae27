// The texts of rule sets kept as folders of a rule storage, and of the storages themselves.

#include "TBResourceParts.h"

namespace {

void AddRuleStorageResources(PlugInResources& r)
{
    // In the texts about adding and removing, ~1 is the rule and ~2 the rule set. The deletion
    // question takes four parameters, the folder and then three counts: with 12, 3 and 5 it reads
    // "12 rules, 3 rule sets, 5 other items". A file blocking the name, a folder that cannot be
    // made and a set that exists already each have their own text.
    AddTBStrings(
        r, {{"0x53500kTBFailedToAddRuleToRuleSetKey", "The rule \"~1\" could not be added to the rule set \"~2\"."},
            {"0x53500kTBFailedToRemoveRuleFromRuleSetKey",
             "The rule \"~1\" could not be removed from the rule set \"~2\"."},
            {"0x53500kTBFailedToCreateRuleSetFileExistsKey",
             "The rule set \"~1\" cannot be made: a file of that name is in the way."},
            {"0x53500kTBFailedToCreateRuleSetKey", "The folder of the rule set \"~1\" could not be made."},
            {"0x53500kTBFailedToDeleteRuleSetFolderKey", "The folder \"~1\" could not be deleted."},
            {"0x53500kTBRuleSetNotFoundKey", "The rule set \"~1\": rule set not found."},
            {"0x53500kTBRuleSetExistsKey", "The rule set \"~1\" exists already."},
            {"0x53500kTBConfirmRemoveRuleStorageKey",
             "Delete the rule storage folder \"~1\" with everything in it (~2 rules, ~3 rule sets, ~4 other "
             "items)? This cannot be undone."}});
}

}  // namespace

TB_RESOURCE_PART(AddRuleStorageResources)
