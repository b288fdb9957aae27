// What keeps placed counts right when tagged frames and whole stories are deleted: the
// clean-up on tagged page items and the delete-story responder.

#include "TBID.h"
#include "TBResourceParts.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddDeleteTrackingResources(PlugInResources& r)
{
    // The page items that carry a tag.
    r.fAddIns.push_back({kSplineItemBoss, {{IID_IDELETECLEANUP, kTBDeleteCleanupImpl}}});
    r.fAddIns.push_back({kMultiStateObjectItemBoss, {{IID_IDELETECLEANUP, kTBDeleteCleanupImpl}}});
    r.fClasses.push_back(
        {kTBDeleteStoryResponderBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBDeleteStoryServiceProviderImpl}, {IID_IRESPONDER, kTBDeleteStoryResponderImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDeleteTrackingResources)
