// The space usage report on the utility boss, and its texts.

#include "TBID.h"
#include "TBResourceParts.h"

#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddSpaceUsageReportResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBSPACEUSAGEREPORT, kTBSpaceUsageReportImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBUnableToGetDocumentMetaDataErrorStringKey",
                         "The document's metadata is not available: the space usage report was not written."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddSpaceUsageReportResources)
