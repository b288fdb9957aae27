// The snippet import context the field commands, formatting rules and pagination make for
// placing and measuring snippets and importing files: a boss of its own, one object per
// placement, and the messages of its failures.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddSnippetImportContextResources(PlugInResources& r)
{
    r.fClasses.push_back(
        {kTBSnippetImportContextBoss, kInvalidClass, {{IID_ITBSNIPPETIMPORTCONTEXT, kTBSnippetImportContextImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBSnippetPageIndexErrKey", "The document has no page at index ~1."},
                        {"0x53500kTBSnippetPopulateErrKey", "The snippet~1 could not be filled with its product. ~2"},
                        {"0x53500kTBSnippetNotAlignedErrKey",
                         "The snippet's items could not be moved into place; one of them may be locked."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBSnippetPageIndexErr, "0x53500kTBSnippetPageIndexErrKey"});
        table.fEntries.push_back({kTBSnippetPopulateErr, "0x53500kTBSnippetPopulateErrKey"});
        table.fEntries.push_back({kTBSnippetNotAlignedErr, "0x53500kTBSnippetNotAlignedErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddSnippetImportContextResources)
