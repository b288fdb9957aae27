// The other vendor's catalogue data as documents hold it: its text-link and record text
// attributes with their reports, its links on frames, and the utilities that read them,
// under that vendor's class and interface IDs.

#include "TBResourceParts.h"
#include "WWCatalogIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "text/TextIDs.h"

namespace {

void AddWWCatalogResources(PlugInResources& r)
{
    r.fClasses.push_back({kWWCatalogTextLinkAttrBoss,
                          kInvalidClass,
                          {{IID_IWWCATALOGLINKDATA, kWWCatalog_LinkDataImpl_OBSOLETE_},
                           {IID_IATTRREPORT, kWWCatalog_TextLinkAttrReportImpl_OBSOLETE_}}});
    r.fClasses.push_back({kWWCatalogRecordAttrBoss,
                          kInvalidClass,
                          {{IID_IWWCATALOGRECORDATTRDATA, kWWCatalog_RecordAttrDataImpl_OBSOLETE_},
                           {IID_IATTRREPORT, kWWCatalog_RecordAttrReportImpl_OBSOLETE_}}});
    r.fAddIns.push_back({kSplineItemBoss, {{IID_IWWCATALOGLINKDATA, kWWCatalog_LinkDataImpl_OBSOLETE_}}});
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_IWWCATALOGTEXTUTILS, kWWCatalog_CatalogTextUtilsImpl_OBSOLETE_},
                          {IID_IWWCATALOGUTILS, kWWCatalog_CatalogUtilsImpl_OBSOLETE_}}});
    AddTBStrings(r, {{"0x53500kTBAdoptDidizEdoruriLinksStringKey",
                      "This document holds Smart Catalog links. Adopt them into the data source?"}});
}

}  // namespace

TB_RESOURCE_PART(AddWWCatalogResources)
