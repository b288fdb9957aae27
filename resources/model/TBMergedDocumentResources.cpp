// The merged-document settings every document keeps, the merged-document facade on the utility
// boss, and the texts of merged documents.

#include "TBID.h"
#include "TBResourceParts.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddMergedDocumentResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocBoss, {{IID_ITBMERGEDDOCUMENTDATA, kTBMergedDocumentDataImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBMERGEDDOCUMENTFACADE, kTBMergedDocumentFacadeImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBCreateMergedDocumentDlgTitleTextKey", "Create Merged Documents"},
                        {"0x53500kTBFailedToCopyDocumentTextKey",
                         "A copy of the template document could not be saved and opened in the data "
                         "source's Scripts folder."},
                        {"0x53500kTBSCreateMergedDocumentProgressTextKey", "Creating merged documents"},
                        {"0x53500kTBMergedRecordsLeftOutTextKey",
                         "~1 of the ~2 records are in no merged document: no copy of the template, page or "
                         "items could be made for them: ~3."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddMergedDocumentResources)
