// The layout utilities on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddLayoutResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBLAYOUTUTILS, kTBLayoutUtilsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddLayoutResources)
