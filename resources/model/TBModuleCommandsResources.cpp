// The messages of the commands that hand work to companion modules.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddModuleCommandsResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBRelationalModuleNotAvailableErrKey",
                         "The SQL command needs the relational module, which is not installed."},
                        {"0x53500kTBSQLOutputFormatErrKey",
                         "\"~1\" is no output format of the SQL command (XML, HTML, HTMLNOHEADER, TEXT or "
                         "TEXTNOHEADER)."},
                        {"0x53500kTBScratchDocumentNotFoundErrKey",
                         "\"~1\" names no scratch document of this field's commands."},
                        {"0x53500kTBSnippetFileErrKey", "The file \"~1\" cannot be opened."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBRelationalModuleNotAvailableErr, "0x53500kTBRelationalModuleNotAvailableErrKey"});
        table.fEntries.push_back({kTBSQLOutputFormatErr, "0x53500kTBSQLOutputFormatErrKey"});
        table.fEntries.push_back({kTBScratchDocumentNotFoundErr, "0x53500kTBScratchDocumentNotFoundErrKey"});
        table.fEntries.push_back({kTBSnippetFileErr, "0x53500kTBSnippetFileErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddModuleCommandsResources)
