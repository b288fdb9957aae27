// What keeps placed counts right when tagged frames and whole stories are deleted: the
// clean-up on tagged page items and the delete-story responder; and the placed fields'
// names for the host's drawing.

#include "TBID.h"
#include "TBResourceParts.h"
#include "drawing/DrawingIDs.h"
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
    // The placed fields, named to what the host says of drawn text.
    r.fClasses.push_back({kTBTextOriginBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBTextOriginProviderImpl}, {IID_ITEXTORIGIN, kTBTextOriginImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddDeleteTrackingResources)
