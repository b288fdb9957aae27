// The field-marker attribute keeps an additional data string with its marker data.

#include "TBID.h"
#include "TBResourceParts.h"
#include "text/TextIDs.h"

namespace {

void AddTextMarkersResources(PlugInResources& r)
{
    r.fAddIns.push_back({kTBTagBoundsAttrBoss, {{IID_ITEXTATTRSTRING, kTextAttrStringImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTextMarkersResources)
