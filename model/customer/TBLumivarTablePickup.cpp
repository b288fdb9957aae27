#include "TBLumivarTablePickup.h"

#include "ITBDebugUtils.h"

#include "objectmodel/Utils.h"

namespace {

int32 gPickups = 0;

}  // namespace

void TBLumivarTablePickup::Pickup(const UIDRef& document, ITBProject* project)
{
    ++gPickups;
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogNormal, "TBLumivarTablePickup::Pickup document %u project %s: nothing read\n",
                        static_cast<unsigned>(document.GetUID().Get()), project ? "given" : "none");
}

int32 TBLumivarTablePickup::GetPickupCount()
{
    return gPickups;
}
