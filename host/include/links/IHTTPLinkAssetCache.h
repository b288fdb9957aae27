#pragma once
// The assets of HTTP link schemes, each fetched once and kept for the session (a utility).
// A lookup never fetches; a request to download starts the fetch at a later idle slice on
// the main thread, through the scheme's own link resource objects (the address and headers
// they give for the download), and tells the callback there how it ended. Addresses of
// schemes that no provider serves are never fetched.

#include "base/BaseTypes.h"
#include "base/URI.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <functional>
#include <memory>

class IPMStream;

namespace HTTPLinkSubsystemTypes {
enum HTTPAssetDownloadState : int32 {
    kAssetDownloadQueued = 0,
    kAssetDownloading = 1,
    kAssetDownloaded = 2,
    kAssetDownloadFailed = 3,
};
}  // namespace HTTPLinkSubsystemTypes

// One asset of the cache: what has been downloaded of it.
class IHTTPLinkCachedAssetEntry {
public:
    virtual ~IHTTPLinkCachedAssetEntry() = default;
    virtual HTTPLinkSubsystemTypes::HTTPAssetDownloadState GetDownloadState() const = 0;
    virtual bool16 IsAssetAvailable() const = 0;
    // A new stream over the asset's bytes (one reference for the caller), or nil when it is
    // not available.
    virtual IPMStream* QueryReadStream() const = 0;
};

class IHTTPLinkAssetCache : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHTTPLINKASSETCACHE;

    using EntryPtr = std::shared_ptr<IHTTPLinkCachedAssetEntry>;
    using DownloadStateCallback =
        std::function<void(const URI&, const HTTPLinkSubsystemTypes::HTTPAssetDownloadState&, EntryPtr)>;
    using ProgressCallback = std::function<void(const URI&, uint64 received)>;

    // The entry of `uri`, or nil. With `download` (and `notify`), a missing entry is made
    // and its download queued; `stateCallback` is called on the main thread when it ends.
    // A failed download leaves no entry behind, so that a later request tries again.
    virtual EntryPtr GetCachedAssetEntry(const URI& uri, bool16 download, bool16 notify,
                                         DownloadStateCallback stateCallback, ProgressCallback progress) = 0;
};
