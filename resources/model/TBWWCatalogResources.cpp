// The other vendor's catalogue data as documents hold it: its text-link and record text
// attributes, and its links on frames, under that vendor's class and interface IDs.

#include "TBResourceParts.h"
#include "WWCatalogIDs.h"
#include "layout/LayoutIDs.h"

namespace {

void AddWWCatalogResources(PlugInResources& r)
{
    r.fClasses.push_back({kWWCatalogTextLinkAttrBoss,
                          kInvalidClass,
                          {{IID_IWWCATALOGLINKDATA, kWWCatalog_LinkDataImpl_OBSOLETE_}}});
    r.fClasses.push_back({kWWCatalogRecordAttrBoss,
                          kInvalidClass,
                          {{IID_IWWCATALOGRECORDATTRDATA, kWWCatalog_RecordAttrDataImpl_OBSOLETE_}}});
    r.fAddIns.push_back({kSplineItemBoss, {{IID_IWWCATALOGLINKDATA, kWWCatalog_LinkDataImpl_OBSOLETE_}}});
}

}  // namespace

TB_RESOURCE_PART(AddWWCatalogResources)
