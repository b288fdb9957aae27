#pragma once
// The state updater of the "tbhttp" and "tbhttps" schemes: the host's HTTP asset updater,
// which asks the schemes' server API wrapper and sets the link's state from the answer.

#include "links/HTTPLinkSubsystem.h"

class TBCusHttpLnkLinkResourceStateUpdater : public HTTPAssetLinkResourceStateUpdater {
public:
    explicit TBCusHttpLnkLinkResourceStateUpdater(IPMUnknown* boss);

    void UpdateLinkResourceState(const UIDRef& resource, bool16 synchronous, bool16 notify) override;
    void HandleFetchingAssetMetadata(UID uid, const HTTPLinkSubsystemTypes::UpdateLinkResourceStateClientData& data,
                                     IHTTPLinkResourceServerAPIWrapper::StatusPtr status) override;
};
