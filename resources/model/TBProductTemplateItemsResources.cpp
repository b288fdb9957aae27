// What a product template's items say of their population, fitting, styles and swatches:
// the names of their attributes and the messages of what goes wrong with them.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddProductTemplateItemsResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x92100kTBPaginationPositionAttributeStringKey", "Position"},
                        {"0x92100kTypeAttributeStringKey", "Populate with"},
                        {"0x92100kGroupLabelAttributeStringKey", "Group label"},
                        {"0x53500kTBScriptTagKey", "Script Tag"},
                        {"0x53500kTBPositionCodeErrKey",
                         "The position code \"~1\" is not understood: give an index such as 2, a path such as "
                         "2:1, or HIGHEST{field} or LOWEST{field}."},
                        {"0x53500kTBPositionCodeFieldErrKey",
                         "The position code names the field \"~1\", which the "
                         "product does not have."},
                        {"0x53500kTBAttributeMissingErrKey", "The item has no \"~1\" attribute."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBPositionCodeErr, "0x53500kTBPositionCodeErrKey"});
        table.fEntries.push_back({kTBPositionCodeFieldErr, "0x53500kTBPositionCodeFieldErrKey"});
        table.fEntries.push_back({kTBAttributeMissingErr, "0x53500kTBAttributeMissingErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddProductTemplateItemsResources)
