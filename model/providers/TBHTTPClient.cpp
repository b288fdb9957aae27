#include "TBHTTPClient.h"

#include "base/IDFile.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kLowSpeedSeconds = 60;  // a transfer slower than 1 byte/s for this long is given up

void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a body goes, and how much of it may come.
struct Sink {
    FILE* fFile;
    int64 fMaxBytes;
    int64 fWritten = 0;
    bool fTooLarge = false;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* sinkData)
{
    auto* sink = static_cast<Sink*>(sinkData);
    const size_t bytes = size * count;
    // Taking less than was handed over makes libcurl end the transfer.
    if (static_cast<int64>(bytes) > sink->fMaxBytes - sink->fWritten) {
        sink->fTooLarge = true;
        return 0;
    }
    const size_t written = std::fwrite(data, 1, bytes, sink->fFile);
    sink->fWritten += static_cast<int64>(written);
    return written;
}

std::string SizeText(int64 bytes)
{
    constexpr int64 kMegabyte = 1024 * 1024;
    if (bytes > 0 && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

bool Fail(PMString& error, const std::string& text)
{
    error = PMString(text.c_str());
    return false;
}

// One transfer into the already opened `out`.
bool Transfer(const std::string& url, FILE* out, const TBHTTPClient::Limits& limits, PMString& error)
{
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return Fail(error, "cannot start an HTTP transfer");
    char message[CURL_ERROR_SIZE] = {};
    Sink sink{out, limits.fMaxBytes};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // URLs come from data sources: nothing but web addresses may be fetched, redirects included.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // A server that sends for ever, slowly or endlessly, would otherwise fill the disk or
    // hold the import: both ends are bounded.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, static_cast<long>(limits.fTimeoutSeconds));
    curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.fMaxBytes));
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    const auto started = std::chrono::steady_clock::now();
    const CURLcode result = curl_easy_perform(curl.get());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (result == CURLE_OK) {
        // A redirect that could not be followed ends the transfer without an error; its
        // body is no image.
        long status = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status < 300) return true;
        return Fail(error, url + ": the server answered HTTP " + std::to_string(status));
    }
    if (sink.fTooLarge || result == CURLE_FILESIZE_EXCEEDED)
        return Fail(error, url + ": the download is larger than the limit of " + SizeText(limits.fMaxBytes));
    // The connection and low-speed limits end a transfer with the same code, earlier. Our
    // own clock starts before curl's, so it never reads under the limit when the limit ended it.
    if (result == CURLE_OPERATION_TIMEDOUT && took.count() >= limits.fTimeoutSeconds)
        return Fail(error, url + ": the download took longer than the limit of " +
                               std::to_string(limits.fTimeoutSeconds) + " seconds");
    std::string text = url + ": ";
    text += message[0] ? message : curl_easy_strerror(result);
    return Fail(error, text);
}

}  // namespace

bool16 TBHTTPClient::GetToFile(const PMString& url, const IDFile& file, PMString& error, const Limits& limits)
{
    InitialiseOnce();
    const std::string address = url.GetUTF8String();
    if (address.empty()) return Fail(error, "no URL given");
    if (file.GetPath().empty()) return Fail(error, address + ": no file to download to");

    // The body goes to a file beside the target first, so a failed download never leaves
    // half an image where a whole one was.
    std::filesystem::path partial = file.GetPath();
    partial += ".part";
    bool done = false;
    {
        std::unique_ptr<FILE, FileCloser> out(std::fopen(partial.c_str(), "wb"));
        if (!out) return Fail(error, address + ": cannot write " + partial.string());
        done = Transfer(address, out.get(), limits, error);
        if (done && std::fflush(out.get()) != 0) done = Fail(error, address + ": cannot write " + partial.string());
    }
    std::error_code ignored;
    if (!done) {
        std::filesystem::remove(partial, ignored);
        return kFalse;
    }
    std::error_code renamed;
    std::filesystem::rename(partial, file.GetPath(), renamed);
    if (renamed) {
        std::filesystem::remove(partial, ignored);
        return Fail(error, address + ": cannot write " + file.GetPath().string());
    }
    return kTrue;
}

bool16 TBHTTPClient::GetToFile(const PMString& url, const IDFile& file, PMString& error)
{
    return GetToFile(url, file, error, Limits());
}
