// The texts the versions model shows when a banked frame cannot be placed or moved.

#include "TBResourceParts.h"

namespace {

void AddVersionFrameResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBVersionFrameHostFailureTextKey",
                         "The stored frame could not be placed or moved (host error ~1)."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddVersionFrameResources)
