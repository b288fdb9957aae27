#pragma once
// What the HTTP link subsystem asks a scheme's server about its assets: the status and
// metadata of one asset or of a batch, synchronously or with a callback that runs on the
// main thread, and the settings of its polling. Only the operations a scheme's wrapper is
// asked here are declared.

#include "base/BaseTypes.h"
#include "base/IDTime.h"
#include "base/URI.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IHTTPLinkResourceConnection;

class IHTTPLinkResourceServerAPIWrapper : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHTTPLINKRESOURCESERVERAPIWRAPPER;

    // What is known of an asset; created zero-filled.
    struct AssetMetadata {
        uint64 fSize = 0;
        IDTime fModificationTime;
        // In order: the name, the stamp, the path, the content type, the entity tag.
        std::string fTexts[5];
    };
    // The host's status numbering: 0 failed, 2 not asked yet, 3 answered.
    enum : int32 { kStatusFailed = 0, kStatusUnknown = 2, kStatusAvailable = 3 };
    struct AssetStatusWithMetadata {
        int32 fStatus = kStatusUnknown;
        std::shared_ptr<AssetMetadata> fMetadata;
    };
    using StatusPtr = std::shared_ptr<AssetStatusWithMetadata>;
    // One entry per requested URI, in the request's order; empty where nothing finished.
    using BatchResult = std::shared_ptr<std::vector<StatusPtr>>;
    using StatusCallback = std::function<void(StatusPtr)>;
    using BatchCallback = std::function<void(BatchResult)>;

    virtual StatusPtr RequestAssetStatusWithMetadata(IHTTPLinkResourceConnection* connection, const URI& uri) = 0;
    virtual bool16 AsyncRequestAssetStatusWithMetadata(IHTTPLinkResourceConnection* connection, const URI& uri,
                                                       StatusCallback callback) = 0;
    virtual bool16 AsyncRequestBatchAssetStatusWithMetadata(IHTTPLinkResourceConnection* connection,
                                                            const std::vector<URI>& uris, BatchCallback callback) = 0;
    virtual bool16 GenerateSessionToken(IHTTPLinkResourceConnection* connection, std::string& token) = 0;
    // The most connections at once and the polling delays, in milliseconds.
    virtual bool16 GetPollingSettings(IHTTPLinkResourceConnection* connection, int32& maxConnections,
                                      int64& maxDelay, int64& pollDelay) = 0;
    virtual bool16 FetchAssetPathAndRequestHeadersForDownload(IHTTPLinkResourceConnection* connection,
                                                              const URI& asset, URI& download,
                                                              std::multimap<WideString, WideString>& headers) const = 0;
    virtual BatchResult RequestBatchAssetStatusWithMetadata(IHTTPLinkResourceConnection* connection,
                                                            const std::vector<URI>& uris) = 0;
};

namespace IDHTTPWrapper::HTTP {
// Runs `call` on the main thread at its next idle slice. Any thread may call it.
void AsyncCallFromMainThread(std::function<void()> call, int32 flags);
}  // namespace IDHTTPWrapper::HTTP
