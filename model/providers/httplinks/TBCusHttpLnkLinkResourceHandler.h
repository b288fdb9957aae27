#pragma once
// The link resource handler of the "tbhttp" and "tbhttps" schemes: the host's HTTP asset
// behaviour, except that a link is named by its ordinary "http"/"https" address, only
// "tbhttps" is secure, and instances have no names.

#include "links/HTTPLinkSubsystem.h"

class TBCusHttpLnkLinkResourceHandler : public HTTPAssetLinkResourceHandler {
public:
    explicit TBCusHttpLnkLinkResourceHandler(IPMUnknown* boss);

    // Exactly "tbhttps", letter case counting.
    bool16 IsHTTPSSupportedURI(const URI& uri) const override;
    WideString GetLongResourceName(const UIDRef& resource, const URI& uri, bool16 flag) const override;
    bool16 CanGetInstanceName() const override { return kFalse; }
    // Leaves the name as it is.
    ErrorCode GetInstanceName(PMString&) const override { return kSuccess; }
};
