// The parts of a data source view that rebuild it from a page item: its package and the
// record sets that populate it.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddNonPersistentDSVResources(PlugInResources& r)
{
    r.fAddIns.push_back(
        {kTBDSVBoss, {{IID_ITBDSVBLACKBOX, kTBDSVBlackBoxImpl}, {IID_ITBDSVRECORDSET, kTBDSVRecordSetImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddNonPersistentDSVResources)
