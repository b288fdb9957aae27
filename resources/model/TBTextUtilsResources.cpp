// The text utilities and hyperlink destination services on the utility boss, the messages
// of its copies and styles, and of a document walk that meets a damaged page-item tree.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddTextUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back(
        {kUtilsBoss, {{IID_ITBTEXTUTILS, kTBTextUtilsImpl}, {IID_ITBHYPERLINKUTILS, kTBHyperlinkUtilsImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBTextCopyErrKey", "The text from ~1 to ~2 could not be copied: ~3"},
                        {"0x53500kTBTextPasteErrKey", "The copied text could not be inserted at ~1: ~2"},
                        {"0x53500kTBStyleNotFoundErrKey", "The style \"~1\" was not found."},
                        {"0x53500kTBDocumentItemLoopErrKey",
                         "The document \"~1\" is damaged: a page item lies inside itself or in two places. "
                         "Each item is taken once, where it is first met."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBTextCopyErr, "0x53500kTBTextCopyErrKey"});
        table.fEntries.push_back({kTBTextPasteErr, "0x53500kTBTextPasteErrKey"});
        table.fEntries.push_back({kTBStyleNotFoundErr, "0x53500kTBStyleNotFoundErrKey"});
        table.fEntries.push_back({kTBDocumentItemLoopErr, "0x53500kTBDocumentItemLoopErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddTextUtilsResources)
