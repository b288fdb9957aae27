#include "TBCusHttpLnkLinkResourceStateUpdater.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBCusHttpLnkLinkResourceStateUpdater, kTBCusHttpLnkLinkResourceStateUpdaterImpl)

TBCusHttpLnkLinkResourceStateUpdater::TBCusHttpLnkLinkResourceStateUpdater(IPMUnknown* boss)
    : HTTPAssetLinkResourceStateUpdater(boss)
{
}

void TBCusHttpLnkLinkResourceStateUpdater::UpdateLinkResourceState(const UIDRef& resource, bool16 synchronous,
                                                                   bool16 notify)
{
    HTTPAssetLinkResourceStateUpdater::UpdateLinkResourceState(resource, synchronous, notify);
}

void TBCusHttpLnkLinkResourceStateUpdater::HandleFetchingAssetMetadata(
    UID uid, const HTTPLinkSubsystemTypes::UpdateLinkResourceStateClientData& data,
    IHTTPLinkResourceServerAPIWrapper::StatusPtr status)
{
    HTTPAssetLinkResourceStateUpdater::HandleFetchingAssetMetadata(uid, data, std::move(status));
}
