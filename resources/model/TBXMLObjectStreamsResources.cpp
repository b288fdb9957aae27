// Whole objects as XML documents on host streams, on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddXMLObjectStreamsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBXMLOBJECTSTREAMS, kTBXMLObjectStreamsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddXMLObjectStreamsResources)
