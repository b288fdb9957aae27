// The regular-expression, logic and command language services on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddRegExResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBREGEXUTILS, kTBRegExUtilsImpl},
                          {IID_ITBLOGICUTILS, kTBLogicUtilsImpl},
                          {IID_ITBCOMMANDLANGUAGE, kTBCommandLanguageImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddRegExResources)
