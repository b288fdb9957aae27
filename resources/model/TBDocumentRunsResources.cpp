// The tag processor framework's processors and runs on the utility boss, for the code below
// the framework.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddDocumentRunsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBTAGPROCESSORFACTORY, kTBTagProcessorFactoryImpl},
                          {IID_ITBDOCUMENTRUNS, kTBDocumentRunsImpl},
                          {IID_ITBBOOKRUNS, kTBBookRunsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDocumentRunsResources)
