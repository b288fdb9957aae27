#pragma once
// The server side of the "tbhttp" and "tbhttps" link schemes: the status and metadata of an
// asset come from a header-only request to the "http" or "https" address behind its URI.
// Single requests run on the calling thread; every asynchronous request runs on a worker
// thread of its own, the batches of the process sharing the connection limit, and its
// result is handed back to the main thread. Every request is bounded in time ("Link Status
// Connect Timeout(Seconds)", 10, and "Link Status Timeout(Seconds)", 30, in "Tabrova").

#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "objectmodel/CPMUnknown.h"

#include <string>

class ITBDebugUtils;

class TBCusHttpLnkResourceServerAPIWrapper : public CPMUnknown<IHTTPLinkResourceServerAPIWrapper> {
public:
    explicit TBCusHttpLnkResourceServerAPIWrapper(IPMUnknown* boss);

    StatusPtr RequestAssetStatusWithMetadata(IHTTPLinkResourceConnection*, const URI& uri) override;
    bool16 AsyncRequestAssetStatusWithMetadata(IHTTPLinkResourceConnection*, const URI& uri,
                                               StatusCallback callback) override;
    bool16 AsyncRequestBatchAssetStatusWithMetadata(IHTTPLinkResourceConnection*, const std::vector<URI>& uris,
                                                    BatchCallback callback) override;
    // No session: the token is empty.
    bool16 GenerateSessionToken(IHTTPLinkResourceConnection*, std::string& token) override;
    // "Status Poll Delay(Seconds)" (120), "Status Poll Max. Delay(Seconds)" (180) and
    // "Maximum Number of Connections" (10) in the scope "Tabrova".
    bool16 GetPollingSettings(IHTTPLinkResourceConnection*, int32& maxConnections, int64& maxDelay,
                              int64& pollDelay) override;
    bool16 FetchAssetPathAndRequestHeadersForDownload(IHTTPLinkResourceConnection*, const URI& asset, URI& download,
                                                      std::multimap<WideString, WideString>& headers) const override;
    // Synchronous batches are not served: an empty result.
    BatchResult RequestBatchAssetStatusWithMetadata(IHTTPLinkResourceConnection*, const std::vector<URI>&) override
    {
        return nullptr;
    }

    // "tbhttp:" and "tbhttps:" (exactly so) become "http:" and "https:"; anything else stays.
    static std::string ConvertInternalURIToExternalURL(const URI& uri);

private:
    bool16 CommonRequestBatchAssetStatusWithMetadata(const std::vector<URI>& uris, BatchCallback callback);
};
