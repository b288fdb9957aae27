#include "TBCusHttpLnkResourceServerAPIWrapper.h"

#include "ITBDebugUtils.h"
#include "ITBPreferenceManager.h"
#include "TBID.h"
#include "TBURLAccess.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

REGISTER_IMPLEMENTATION(TBCusHttpLnkResourceServerAPIWrapper, kTBCusHttpLnkResourceServerAPIWrapperImpl)

namespace {

using Wrapper = IHTTPLinkResourceServerAPIWrapper;

constexpr int32 kDefaultStatusConnections = 10;

// The connections open at once across every batch of the process: each transfer holds
// one while it runs, so a silent server keeps only its own until its time limit, never a
// whole batch or the batches after it.
class LinkConnectionSlots {
public:
    bool TryTake(int32 limit)
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (fTaken >= limit) return false;
        ++fTaken;
        return true;
    }
    void Give()
    {
        {
            std::lock_guard<std::mutex> lock(fLock);
            --fTaken;
        }
        fFreed.notify_all();
    }
    // Until a connection is given back or `most` has passed.
    void Await(int32 limit, std::chrono::milliseconds most)
    {
        std::unique_lock<std::mutex> lock(fLock);
        fFreed.wait_for(lock, most, [&] { return fTaken < limit; });
    }

private:
    std::mutex fLock;
    std::condition_variable fFreed;
    int32 fTaken = 0;
};

LinkConnectionSlots& ConnectionSlots()
{
    static LinkConnectionSlots slots;
    return slots;
}

// How long a status request may take to connect and in all, in seconds.
struct LinkStatusLimits {
    int32 fConnectSeconds = 10;
    int32 fTotalSeconds = 30;
};

LinkStatusLimits ReadLinkStatusLimits()
{
    LinkStatusLimits limits;
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    if (!settings) return limits;
    const PMString scope("Tabrova");
    int32 seconds = 0;
    if (settings->GetKeyValueAsInt(PMString("Link Status Connect Timeout(Seconds)"), seconds, scope) && seconds >= 1)
        limits.fConnectSeconds = seconds;
    if (settings->GetKeyValueAsInt(PMString("Link Status Timeout(Seconds)"), seconds, scope) && seconds >= 1)
        limits.fTotalSeconds = seconds;
    return limits;
}

// What a transfer carries as its private data.
struct Transfer {
    int64 fPosition = 0;
    std::string fTrace;
};

void LogToVerboseLogResult(std::string& trace, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char* text = nullptr;
    const int length = vasprintf(&text, format, arguments);
    va_end(arguments);
    if (length < 0 || !text) return;
    trace.append(text, static_cast<size_t>(length));
    std::free(text);
}

void dump(std::string& trace, const char* label, const unsigned char* bytes, size_t size)
{
    LogToVerboseLogResult(trace, "%s, %10.10ld bytes (0x%8.8lx)\n", label, static_cast<long>(size),
                          static_cast<unsigned long>(size));
    for (size_t row = 0; row < size; row += 16) {
        LogToVerboseLogResult(trace, "%4.4lx: ", static_cast<unsigned long>(row));
        for (size_t c = 0; c < 16; ++c) {
            if (row + c < size)
                LogToVerboseLogResult(trace, "%02x ", bytes[row + c]);
            else
                trace += "   ";
        }
        for (size_t c = 0; c < 16 && row + c < size; ++c) {
            const unsigned char byte = bytes[row + c];
            LogToVerboseLogResult(trace, "%c", byte >= 0x20 && byte < 0x80 ? byte : '.');
        }
        trace += "\n";
    }
}

int status_trace(CURL* handle, curl_infotype type, char* data, size_t size, void*)
{
    Transfer* transfer = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
    if (!transfer) return 0;
    std::string& trace = transfer->fTrace;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    switch (type) {
        case CURLINFO_TEXT:
            LogToVerboseLogResult(trace, "== Info: %s", std::string(data, size).c_str());
            break;
        case CURLINFO_HEADER_IN:
        case CURLINFO_HEADER_OUT: {
            // Credentials and cookies never reach the log.
            const std::string header = TBURLAccess::MaskHeaderText(std::string(data, size));
            LogToVerboseLogResult(trace, "%s - %.*s", type == CURLINFO_HEADER_IN ? "<= Recv header" : "=> Send header",
                                  static_cast<int>(header.size()), header.data());
            break;
        }
        case CURLINFO_DATA_IN: dump(trace, "<= Recv data", bytes, size); break;
        case CURLINFO_DATA_OUT: dump(trace, "=> Send data", bytes, size); break;
        case CURLINFO_SSL_DATA_IN: dump(trace, "<= Recv SSL data", bytes, size); break;
        case CURLINFO_SSL_DATA_OUT: dump(trace, "=> Send SSL data", bytes, size); break;
        default: break;
    }
    return 0;
}

// The header block is read through libcurl's answers, not printed: without a write
// callback libcurl would copy it to the process's standard output.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// The address with a password in its user information written as "****".
std::string MaskedAddress(const std::string& address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) return address;
    const size_t start = scheme + 3;
    const size_t end = address.find_first_of("/?#", start);
    const size_t at = address.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < start) return address;
    return address.substr(0, start) + TBURLAccess::MaskUserPassword(address.substr(start, at - start)) +
           address.substr(at);
}

CURL* CreateCURLHandle(const std::string& text, int64 position, const LinkStatusLimits& limits)
{
    CURL* handle = curl_easy_init();
    if (!handle) return nullptr;
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.fConnectSeconds));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(limits.fTotalSeconds));
    const std::string address = TBCusHttpLnkResourceServerAPIWrapper::ConvertInternalURIToExternalURL(URI(text));
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_HEADER, 1L);
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handle, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Discard);
    auto* transfer = new Transfer{position, {}};
    curl_easy_setopt(handle, CURLOPT_PRIVATE, transfer);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &status_trace);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    return handle;
}

void ReleaseCURLHandle(CURL* handle)
{
    Transfer* transfer = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
    delete transfer;
    curl_easy_cleanup(handle);
}

Wrapper::StatusPtr GetMetadataFromCURLResponse(const URI& uri, CURL* handle, CURLcode result, ITBDebugUtils* log)
{
    auto status = std::make_shared<Wrapper::AssetStatusWithMetadata>();
    if (result != CURLE_OK) {
        status->fStatus = Wrapper::kStatusFailed;
        if (log && log->IsLogging()) {
            Transfer* transfer = nullptr;
            if (handle) curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
            log->SuperLog("Error %ld attempting to retrieve from url '%s'\r\n", static_cast<long>(result),
                          MaskedAddress(uri.GetURI()).c_str());
            if (transfer) log->SuperLog("%s", transfer->fTrace.c_str());
        }
        return status;
    }
    status->fStatus = Wrapper::kStatusAvailable;
    auto metadata = std::make_shared<Wrapper::AssetMetadata>();
    status->fMetadata = metadata;
    metadata->fTexts[2] = uri.GetComponent(URI::kPath);
    long filetime = -1;
    if (curl_easy_getinfo(handle, CURLINFO_FILETIME, &filetime) == CURLE_OK && filetime >= 0)
        metadata->fModificationTime = TBURLAccess::cURLTimeToIDTime(static_cast<time_t>(filetime));
    curl_off_t size = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) == CURLE_OK && size >= 0)
        metadata->fSize = static_cast<uint64>(size);
    metadata->fTexts[1] =
        std::to_string(metadata->fSize) + "/" + std::to_string(metadata->fModificationTime.GetTime());
    return status;
}

Wrapper::StatusPtr GetAssetMetaDataFromURI(const URI& uri, ITBDebugUtils* log)
{
    CURL* handle = CreateCURLHandle(uri.GetURI(), 0, ReadLinkStatusLimits());
    if (!handle) return GetMetadataFromCURLResponse(uri, nullptr, CURLE_FAILED_INIT, log);
    const CURLcode result = curl_easy_perform(handle);
    Wrapper::StatusPtr status = GetMetadataFromCURLResponse(uri, handle, result, log);
    ReleaseCURLHandle(handle);
    return status;
}

// On the worker thread: every transfer of the batch over one multi handle, at most
// `connections` at once across every batch of the process.
Wrapper::BatchResult BatchGetAssetMetaDataFromURI(const std::vector<URI>& uris, ITBDebugUtils* log, int32 connections,
                                                  const LinkStatusLimits& limits)
{
    auto result = std::make_shared<std::vector<Wrapper::StatusPtr>>(uris.size());
    // libcurl is set up at the first transfer of the process, not at start-up; the system's
    // libcurl sets up safely on any thread and counts the calls.
    [[maybe_unused]] static const CURLcode ready = curl_global_init(CURL_GLOBAL_ALL);
    CURLM* multi = curl_multi_init();
    if (!multi) return result;
    const int32 limit = std::max(connections, 1);
    LinkConnectionSlots& slots = ConnectionSlots();
    size_t next = 0;
    size_t running = 0;
    const auto readDone = [&] {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* handle = message->easy_handle;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
            if (transfer) {
                const size_t position = static_cast<size_t>(transfer->fPosition);
                (*result)[position] = GetMetadataFromCURLResponse(uris[position], handle, message->data.result, log);
            }
            curl_multi_remove_handle(multi, handle);
            ReleaseCURLHandle(handle);
            slots.Give();
            --running;
        }
    };
    do {
        while (next < uris.size() && slots.TryTake(limit)) {
            const size_t position = next++;
            CURL* handle = CreateCURLHandle(uris[position].GetURI(), static_cast<int64>(position), limits);
            if (!handle) {
                slots.Give();
                continue;
            }
            curl_multi_add_handle(multi, handle);
            ++running;
        }
        if (running == 0) {
            if (next >= uris.size()) break;
            // Every connection is another batch's: wait for one to be given back.
            slots.Await(limit, std::chrono::milliseconds(1000));
            continue;
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        readDone();
        if (running == 0 && next >= uris.size()) break;
        if (curl_multi_wait(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) break;
    } while (true);
    // A failed wait leaves transfers unfinished: their entries stay empty, and their
    // connections are given back.
    for (; running > 0; --running) slots.Give();
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) (void)message;
    curl_multi_cleanup(multi);
    return result;
}

}  // namespace

TBCusHttpLnkResourceServerAPIWrapper::TBCusHttpLnkResourceServerAPIWrapper(IPMUnknown* boss)
    : CPMUnknown<IHTTPLinkResourceServerAPIWrapper>(boss)
{
}

std::string TBCusHttpLnkResourceServerAPIWrapper::ConvertInternalURIToExternalURL(const URI& uri)
{
    const std::string text = uri.GetURI();
    if (text.rfind("tbhttp:", 0) == 0) return "http:" + text.substr(7);
    if (text.rfind("tbhttps:", 0) == 0) return "https:" + text.substr(8);
    return text;
}

Wrapper::StatusPtr TBCusHttpLnkResourceServerAPIWrapper::RequestAssetStatusWithMetadata(IHTTPLinkResourceConnection*,
                                                                                      const URI& uri)
{
    Utils<ITBDebugUtils> log;
    return GetAssetMetaDataFromURI(uri, log.get());
}

bool16 TBCusHttpLnkResourceServerAPIWrapper::AsyncRequestAssetStatusWithMetadata(IHTTPLinkResourceConnection*,
                                                                                 const URI& uri,
                                                                                 StatusCallback callback)
{
    return CommonRequestBatchAssetStatusWithMetadata({uri}, [callback](BatchResult result) {
        if (result && result->size() == 1 && callback) callback((*result)[0]);
    });
}

bool16 TBCusHttpLnkResourceServerAPIWrapper::AsyncRequestBatchAssetStatusWithMetadata(IHTTPLinkResourceConnection*,
                                                                                      const std::vector<URI>& uris,
                                                                                      BatchCallback callback)
{
    return CommonRequestBatchAssetStatusWithMetadata(uris, std::move(callback));
}

bool16 TBCusHttpLnkResourceServerAPIWrapper::CommonRequestBatchAssetStatusWithMetadata(const std::vector<URI>& uris,
                                                                                      BatchCallback callback)
{
    if (uris.empty()) return kTrue;
    // Everything the worker needs is found here, on the main thread: the log (whose
    // reference goes back to the main thread with the result) and the connection limit.
    InterfacePtr<ITBDebugUtils> log(Utils<ITBDebugUtils>().get(), IID_ITBDEBUGUTILS);
    int32 connections = kDefaultStatusConnections;
    int64 maxDelay = 0, pollDelay = 0;
    GetPollingSettings(nullptr, connections, maxDelay, pollDelay);
    const LinkStatusLimits limits = ReadLinkStatusLimits();
    auto shared = std::make_shared<InterfacePtr<ITBDebugUtils>>(std::move(log));
    std::thread([uris, callback = std::move(callback), shared, connections, limits]() mutable {
        BatchResult result = BatchGetAssetMetaDataFromURI(uris, shared->get(), connections, limits);
        IDHTTPWrapper::HTTP::AsyncCallFromMainThread(
            [callback = std::move(callback), result, shared = std::move(shared)]() {
                if (callback) callback(result);
            },
            0);
    }).detach();
    return kTrue;
}

bool16 TBCusHttpLnkResourceServerAPIWrapper::GenerateSessionToken(IHTTPLinkResourceConnection*, std::string& token)
{
    token.clear();
    return kTrue;
}

bool16 TBCusHttpLnkResourceServerAPIWrapper::GetPollingSettings(IHTTPLinkResourceConnection*, int32& maxConnections,
                                                                int64& maxDelay, int64& pollDelay)
{
    int32 poll = 120, most = 180, connections = kDefaultStatusConnections;
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    if (settings) {
        const PMString scope("Tabrova");
        if (!settings->GetKeyValueAsInt(PMString("Status Poll Delay(Seconds)"), poll, scope)) poll = 120;
        if (!settings->GetKeyValueAsInt(PMString("Status Poll Max. Delay(Seconds)"), most, scope)) most = 180;
        if (!settings->GetKeyValueAsInt(PMString("Maximum Number of Connections"), connections, scope))
            connections = kDefaultStatusConnections;
    }
    maxConnections = connections;
    maxDelay = static_cast<int64>(most) * 1000;
    pollDelay = static_cast<int64>(poll) * 1000;
    return kTrue;
}

bool16 TBCusHttpLnkResourceServerAPIWrapper::FetchAssetPathAndRequestHeadersForDownload(
    IHTTPLinkResourceConnection*, const URI& asset, URI& download, std::multimap<WideString, WideString>&) const
{
    download = URI(ConvertInternalURIToExternalURL(asset));
    return kTrue;
}
