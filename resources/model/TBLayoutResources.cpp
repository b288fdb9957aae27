// The layout utilities and the transform and resize facades on the utility boss, and the
// form fields' population settings.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddLayoutResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBLAYOUTUTILS, kTBLayoutUtilsImpl},
                          {IID_ITBTRANSFORMFACADE, kTBTransformFacadeImpl},
                          {IID_ITBGEOMETRYFACADE, kTBGeometryFacadeImpl},
                          {IID_ITBLAYOUTDEBUGUTILS, kTBLayoutDebugUtilsImpl}}});
    r.fClasses.push_back(
        {kTBSplinePopulationDataBoss, kInvalidClass, {{IID_ITBSPLINEPOPULATIONDATA, kTBSplinePopulationDataImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddLayoutResources)
