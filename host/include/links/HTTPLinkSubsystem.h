#pragma once
// The HTTP link subsystem's default behaviour for the links of a registered scheme: finding
// the scheme's provider, and the base classes a provider's objects derive from.

#include "base/URI.h"
#include "links/IHTTPLinkSubsystemObjectFactory.h"
#include "links/ILinkResourceHandler.h"
#include "links/ILinkResourceHelperHandler.h"
#include "links/ILinkResourceStateUpdater.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace HTTPLinkSubsystem {
// The registered provider that serves the URI's scheme (compared exactly), or nil.
InterfacePtr<IHTTPLinkSubsystemObjectFactory> QueryObjectFactory(const URI& uri);
// Downloads, on the calling thread, the bytes at the address the scheme's server API wrapper
// gives for `uri` (with its headers). False for a scheme no provider serves, a refused
// address or an answer that is an HTTP error.
bool FetchAsset(const URI& uri, std::vector<uint8>& bytes);
// The same through the session's asset cache: what it holds already is not fetched again,
// and what is fetched now is kept in it.
bool FetchAssetThroughCache(const URI& uri, std::vector<uint8>& bytes);
}  // namespace HTTPLinkSubsystem

// Names a link by its URI, secure for "https", embeddable, without instance names.
class HTTPAssetLinkResourceHandler : public CPMUnknown<ILinkResourceHandler> {
public:
    explicit HTTPAssetLinkResourceHandler(IPMUnknown* boss) : CPMUnknown<ILinkResourceHandler>(boss) {}

    bool16 IsHTTPSSupportedURI(const URI& uri) const override;
    WideString GetLongResourceName(const UIDRef& resource, const URI& uri, bool16 flag) const override;
    bool16 CanGetInstanceName() const override { return kFalse; }
    ErrorCode GetInstanceName(PMString&) const override { return kFailure; }
    bool16 CanEmbedResource(const UIDRef&, const URI&) const override { return kTrue; }
};

// Nothing to put back by default.
class HTTPAssetLinkResourceHelperHandler : public CPMUnknown<ILinkResourceHelperHandler> {
public:
    explicit HTTPAssetLinkResourceHelperHandler(IPMUnknown* boss) : CPMUnknown<ILinkResourceHelperHandler>(boss) {}

    void ReplaceWithOriginalAsset() const override {}
};

// Asks the scheme's server API wrapper and sets the resource's state from its answer.
class HTTPAssetLinkResourceStateUpdater : public CPMUnknown<ILinkResourceStateUpdater> {
public:
    explicit HTTPAssetLinkResourceStateUpdater(IPMUnknown* boss) : CPMUnknown<ILinkResourceStateUpdater>(boss) {}

    void UpdateLinkResourceState(const UIDRef& resource, bool16 synchronous, bool16 notify) override;
    void HandleFetchingAssetMetadata(UID uid, const HTTPLinkSubsystemTypes::UpdateLinkResourceStateClientData& data,
                                     IHTTPLinkResourceServerAPIWrapper::StatusPtr status) override;
};

// One batch request for many resources of a scheme.
class HTTPAssetLinkResourceStateBatchUpdater : public CPMUnknown<ILinkResourceStateBatchUpdater> {
public:
    explicit HTTPAssetLinkResourceStateBatchUpdater(IPMUnknown* boss)
        : CPMUnknown<ILinkResourceStateBatchUpdater>(boss)
    {
    }

    void UpdateLinkResourceStates(const UIDList& resources) override;
};
