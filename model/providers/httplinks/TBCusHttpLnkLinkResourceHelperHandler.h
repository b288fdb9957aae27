#pragma once
// The helper handler of the "tbhttp" and "tbhttps" schemes: the host's HTTP asset
// behaviour, except putting the original asset back, which is the host's own action.

#include "links/HTTPLinkSubsystem.h"

class TBCusHttpLnkLinkResourceHelperHandler : public HTTPAssetLinkResourceHelperHandler {
public:
    explicit TBCusHttpLnkLinkResourceHelperHandler(IPMUnknown* boss);

    void ReplaceWithOriginalAsset() const override;
};
