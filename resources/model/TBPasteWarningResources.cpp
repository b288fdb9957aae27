// The paste warning on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddPasteWarningResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBPASTEWARNING, kTBPasteWarningImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddPasteWarningResources)
