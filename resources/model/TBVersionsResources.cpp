// What a document's frame bank holds; the versions model's command: the change kind, the values
// it copies (a version data of its own), a filter and a visibility flag; and the texts the
// versions model shows.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddVersionsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocBoss, {{IID_ITBVERSIONFRAMEBANKINFO, kTBVersionFrameBankInfoImpl}}});
    r.fClasses.push_back({kTBModifyVersionDataCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBModifyVersionDataCmdBossImpl},
                           {IID_IINTDATA, kIntDataImpl},
                           {IID_ITBVERSIONDATA, kTBVersionDataImpl},
                           {IID_ITBDSVFILTER, kTBDSVFilterImpl},
                           {IID_IBOOLDATA, kBoolDataImpl}}});
    AddTBStrings(
        r, {
               {"0x53500kTBVersionsCommonTextKey", "Base"},
               {"0x53500kTBVersionModifyTextKey", "Change Versions"},
               {"0x53500kTBVersionsExportAllAsPDFTextKey", "Exporting all versions as PDF"},
               {"0x53500kTBVersionsExportSelectedAsPDFTextKey", "Exporting the selected versions as PDF"},
               {"0x53500kTBVersionsPDFNotWrittenTextKey", "The PDF file ~1 could not be written: ~2"},
               {"0x53500kTBVersionsNoOutputFolderTextKey", "The output folder \"~1\" cannot be used for PDF files."},
               {"0x53500kTBVersionsInvalidPageIndexTextKey", "Invalid value for page index ~1"},
               {"0x53500kTBVersionsInvalidPositionIndexTextKey", "Invalid position index ~1"},
               {"0x53500kTBVersionsRefreshBusyTextKey",
                "The versions are being refreshed already: the refresh asked for meanwhile was not run."},
               {"0x53500kEInstanceActionDeleteKey", "Delete"},
               {"0x53500kTBMoveTo", "Move To"},
               {"0x53500kTBCopyTo", "Copy To"},
               // The name of the pagination attribute that places a frame within its slot.
               {"0x92100kTBPaginationPositionAttributeStringKey", "Position"},
               {"0x53500kTBVersionsNoPaginationModuleTextKey",
                "The pagination module is not installed: slots cannot be moved or paginated."},
               {"0x53500kTBVersionsCannotPaginateTextKey",
                "The versions' data source is not set to paginate by rules or by master pages: nothing was "
                "placed. Choose how it paginates in its pagination options."},
               {"0x53500kTBPopulatingKey", "Populating the versions"},
               {"0x53500kTBMoveKey", "Move"},
               {"0x53500kTBVersionsCopyFailedKey", "The frame could not be copied to the version ~1."},
               {"0x53500kTBVersionsMoveCopyFailedKey",
                "The frame could not be copied to the version ~1: it was not moved, and stays where it was."},
               {"0x53500kTBCopyKey", "Copy"},
               {"0x53500kTBVersionsPositionNotANumberTextKey",
                "Failed to convert the value ~1 in field ~2 to a number"},
               {"0x53500kTBVersionsSlotWithoutPageTextKey", "Failed to get page and position for slot  ~1"},
               {"0x53500kTBVersionsNoSuchPageTextKey", "Page does not exist  ~1"},
           });
}

}  // namespace

TB_RESOURCE_PART(AddVersionsResources)
