// The XML parser object: one boss per document read or written.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddXMLResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBXMLParserBoss, kInvalidClass, {{IID_ITBXMLPARSER, kTBXMLParserImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddXMLResources)
