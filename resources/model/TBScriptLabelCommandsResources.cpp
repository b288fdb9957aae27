// The messages of the commands a template item's script label gives.

#include "TBID.h"
#include "TBResourceParts.h"
#include "TBScriptLabelErrors.h"

namespace {

void AddScriptLabelCommandsResources(PlugInResources& r)
{
    // The texts go into the string table and the codes further down refer to them by key, so each
    // key is written twice and both spellings must agree.
    AddTBStrings(
        r, {
               {"0x53500kTBScriptLabelCommandErrKey", "The script label's command \"~1\" failed: ~2"},
               {"0x53500kTBScriptLabelFieldMissingErrKey",
                "The script label's \"~1\" names the field \"~2\", which the product does not have."},
               {"0x53500kTBScriptLabelNoSizeErrKey", "The script label's resize gives neither a width nor a depth."},
               {"0x53500kTBScriptLabelReferencePointErrKey",
                "The script label's reference point \"~1\" is none of middletop, leftmiddle, "
                "middlebottom, rightmiddle, lefttop, righttop, rightbottom, leftbottom and center."},
               {"0x53500kTBScriptLabelAlignmentErrKey",
                "The script label's alignment \"~1\" is neither horizontal nor vertical."},
           });
    // Taken by reference, since a copy would lose the added entries.
    for (ErrorStringTable& table : r.fErrorStringTables) {
        // Only the table with the plug-in's own ID gets the codes. If none had that ID, the loop
        // would end without a word: the texts would be there, but no code would lead to them.
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBScriptLabelCommandErr, "0x53500kTBScriptLabelCommandErrKey"});
        table.fEntries.push_back({kTBScriptLabelFieldMissingErr, "0x53500kTBScriptLabelFieldMissingErrKey"});
        table.fEntries.push_back({kTBScriptLabelNoSizeErr, "0x53500kTBScriptLabelNoSizeErrKey"});
        table.fEntries.push_back({kTBScriptLabelReferencePointErr, "0x53500kTBScriptLabelReferencePointErrKey"});
        table.fEntries.push_back({kTBScriptLabelAlignmentErr, "0x53500kTBScriptLabelAlignmentErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddScriptLabelCommandsResources)
