// The field-marker attribute keeps an additional data string and the IDs of the tabular
// cell it names with its marker data, and describes, compares and exports itself to the
// host.

#include "TBID.h"
#include "TBResourceParts.h"
#include "text/TextIDs.h"

namespace {

void AddTextMarkersResources(PlugInResources& r)
{
    r.fAddIns.push_back({kTBTagBoundsAttrBoss, {{IID_ITEXTATTRSTRING, kTextAttrStringImpl},
                                                {IID_ITBTABULARFIELDIDS, kTBTabularFieldIDsImpl},
                                                {IID_IATTRREPORT, kTBTagBoundsAttrReportImpl},
                                                {IID_IATTRCOMPARE, kTBTagBoundsAttrCompareImpl},
                                                {IID_IATTRIMPORTEXPORT, kAttrImportExportImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTextMarkersResources)
