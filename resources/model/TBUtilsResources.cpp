// The general utility service on the utility boss, and the texts of the tag processors.

#include "ITBLibraryUtils.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBUTILS, kTBUtilsImpl}, {IID_ITBLIBRARYUTILS, kTBLibraryUtilsImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBErrorPopulatingFieldKey", "The field \"~1\" could not be filled: ~2"},
                        {"0x53500kTBFailedToInsertInlineErrorKey",
                         "The image could not be placed in the text: it was not found or could not be made inline."},
                        // The value of the pagination attribute that keeps an item in
                        // collision detection.
                        {"0x53500kTBPaginationIncludeInCollisionDetectionYesStringKey", "Yes"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddUtilsResources)
