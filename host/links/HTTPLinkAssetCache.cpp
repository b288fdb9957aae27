// The HTTP link asset cache: assets kept in memory for the session, fetched with libcurl at
// an idle slice of the main thread.

#include "links/IHTTPLinkAssetCache.h"

#include "links/HTTPLinkSubsystem.h"
#include "links/IHTTPLinkResourceConnection.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IdlePump.h"

#include <curl/curl.h>

#include <map>
#include <string>
#include <vector>

namespace {

using State = HTTPLinkSubsystemTypes::HTTPAssetDownloadState;

// One asset's state and bytes, held jointly by the cache's map, the callers and the queued fetch.
// The cache writes the fields directly; callers read them through the interface.
class AssetCacheEntry : public IHTTPLinkCachedAssetEntry {
public:
    State GetDownloadState() const override { return fState; }
    bool16 IsAssetAvailable() const override { return fState == HTTPLinkSubsystemTypes::kAssetDownloaded; }
    IPMStream* QueryReadStream() const override
    {
        return IsAssetAvailable() ? StreamUtil::CreateMemoryStreamRead(fBytes) : nullptr;
    }

    // Starts as queued because the entry is handed out before its fetch runs.
    State fState = HTTPLinkSubsystemTypes::kAssetDownloadQueued;
    std::vector<uint8> fBytes;
};

// libcurl calls this once for each chunk, so the bytes are appended: chunks of 1000 and 500 leave
// 1500. Returning a number other than the one received would make libcurl abort the transfer.
size_t AssetCacheWrite(char* data, size_t size, size_t count, void* target)
{
    auto* bytes = static_cast<std::vector<uint8>*>(target);
    bytes->insert(bytes->end(), data, data + size * count);
    return size * count;
}

}  // namespace

namespace HTTPLinkSubsystem {

// Blocks until the transfer ends. The scheme's wrapper turns the link's URI into the address and
// request headers to use. `bytes` should come in empty, since data is appended, and after a
// failure it may hold part of the asset.
bool FetchAsset(const URI& uri, std::vector<uint8>& bytes)
{
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> factory = HTTPLinkSubsystem::QueryObjectFactory(uri);
    if (!factory) return false;
    InterfacePtr<IHTTPLinkResourceServerAPIWrapper> wrapper(
        factory->QueryHTTPLinkResourceServerAPIWrapper(uri, nullptr));
    InterfacePtr<IHTTPLinkResourceConnection> connection(factory->QueryHTTPLinkResourceConnection(uri, nullptr));
    URI address;
    std::multimap<WideString, WideString> headers;
    if (!wrapper || !wrapper->FetchAssetPathAndRequestHeadersForDownload(connection, uri, address, headers))
        return false;
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_slist* lines = nullptr;
    // Each header becomes one line, such as "Accept: image/png". libcurl copies the text, so the
    // temporary string may go at once.
    for (const auto& [name, value] : headers)
        lines = curl_slist_append(lines, (name.GetUTF8String() + ": " + value.GetUTF8String()).c_str());
    const std::string url = address.GetURI();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The first limit covers the address itself and the second covers redirects, so a server
    // cannot lead the transfer on to another scheme such as file.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // Without this, an error page sent with status 404 would count as a success and be kept as the
    // asset.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AssetCacheWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bytes);
    const CURLcode result = curl_easy_perform(curl);
    // libcurl does not copy the header list, so it can be freed only after the transfer.
    curl_slist_free_all(lines);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

}  // namespace HTTPLinkSubsystem

namespace {

class HTTPLinkAssetCache : public CPMUnknown<IHTTPLinkAssetCache> {
public:
    explicit HTTPLinkAssetCache(IPMUnknown* boss) : CPMUnknown<IHTTPLinkAssetCache>(boss) {}

    // Returns at once: an existing entry, null when there is none and `download` is false, or a
    // new entry whose fetch waits for an idle slice.
    EntryPtr GetCachedAssetEntry(const URI& uri, bool16 download, bool16, DownloadStateCallback stateCallback,
                                 ProgressCallback) override
    {
        const std::string key = uri.GetURI();
        auto found = fEntries->find(key);
        // The entry is returned in whatever state it has, so a second request for a URI still
        // queued posts no second fetch.
        if (found != fEntries->end()) return found->second;
        if (!download) return nullptr;
        auto entry = std::make_shared<AssetCacheEntry>();
        (*fEntries)[key] = entry;
        // The map is shared with the queued fetch, which may outlive this implementation.
        IdlePump::PostToMainThread([entries = fEntries, key, uri, entry, stateCallback] {
            // An import may have fetched it meanwhile.
            if (entry->IsAssetAvailable()) {
                if (stateCallback) stateCallback(uri, entry->fState, entry);
                return;
            }
            entry->fState = HTTPLinkSubsystemTypes::kAssetDownloading;
            const bool fetched = HTTPLinkSubsystem::FetchAsset(uri, entry->fBytes);
            entry->fState =
                fetched ? HTTPLinkSubsystemTypes::kAssetDownloaded : HTTPLinkSubsystemTypes::kAssetDownloadFailed;
            if (!fetched) {
                // Dropping a failed entry from the map lets a later request try again, while those
                // who hold the entry still see the failed state.
                entry->fBytes.clear();
                entries->erase(key);
            }
            // Called last, when the entry's state and the map are both settled.
            if (stateCallback) stateCallback(uri, entry->fState, entry);
        });
        return entry;
    }

    // The asset's bytes, from the cache when it holds them, else fetched now and kept.
    bool Fetch(const URI& uri, std::vector<uint8>& bytes)
    {
        const std::string key = uri.GetURI();
        auto found = fEntries->find(key);
        if (found != fEntries->end() && found->second->IsAssetAvailable()) {
            // The cast holds because the entries put in this map are AssetCacheEntry objects.
            bytes = static_cast<const AssetCacheEntry&>(*found->second).fBytes;
            return true;
        }
        // Fetched into a local vector, so a failure leaves both the caller's bytes and the cache
        // as they were.
        std::vector<uint8> fetched;
        if (!HTTPLinkSubsystem::FetchAsset(uri, fetched)) return false;
        // An entry still waiting for its fetch is filled in place: its holders see the bytes, and
        // the queued call finds them available and skips the transfer.
        auto entry = found != fEntries->end() ? std::static_pointer_cast<AssetCacheEntry>(found->second)
                                              : std::make_shared<AssetCacheEntry>();
        entry->fBytes = fetched;
        entry->fState = HTTPLinkSubsystemTypes::kAssetDownloaded;
        (*fEntries)[key] = entry;
        bytes.swap(fetched);
        return true;
    }

private:
    std::shared_ptr<std::map<std::string, EntryPtr>> fEntries = std::make_shared<std::map<std::string, EntryPtr>>();
};

}  // namespace

namespace HTTPLinkSubsystem {

bool FetchAssetThroughCache(const URI& uri, std::vector<uint8>& bytes)
{
    Utils<IHTTPLinkAssetCache> cache;
    // Another implementation may be registered for the interface; then the asset is fetched
    // directly and not kept.
    auto* own = dynamic_cast<HTTPLinkAssetCache*>(cache.get());
    return own ? own->Fetch(uri, bytes) : FetchAsset(uri, bytes);
}

}  // namespace HTTPLinkSubsystem

REGISTER_HOST_IMPLEMENTATION(HTTPLinkAssetCache, kHTTPLinkAssetCacheImpl)
