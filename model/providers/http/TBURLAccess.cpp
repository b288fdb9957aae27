/*
 * Carries out HTTP and FTP transfers through libcurl: downloads to a file, requests answered in
 * memory, many downloads side by side, and the wait for an OAuth redirect. A transfer starts in
 * CreatDefaultCURLHandle, which strips option flags from the URL and applies the preferences;
 * SetOptions then lets per-call settings replace them, Perform runs a single handle and copies
 * cookies back, and a limit check turns size and time stops into readable errors. File downloads
 * go to a part file that is renamed on success. Single transfers that show progress share one
 * static bar, so they must not overlap.
 */
#include "TBURLAccess.h"

#include "ITBCookieList.h"
#include "ITBDebugUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBReports.h"
#include "TBOAuthRedirectListener.h"
#include "TBURLRequest.h"
#include "TBUntranslatable.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IDTime.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

// The one progress bar of single transfers and the trace of the handle made last: shared
// by every client object, as one single transfer runs at a time.
RangeProgressBar* sProgressBar = nullptr;
PMString sVerboseLogResult;
// The trace is written on the calling thread, which for link status requests is a worker.
std::mutex sVerboseLock;

constexpr const char* kUserAgent = "libcurl-agent/1.0";
// Addresses come from data, fields and scripts: only web and FTP transfers may run, also
// after a redirect, so no URL reads a local file or speaks another protocol.
constexpr const char* kAllowedProtocols = "http,https,ftp,ftps";
constexpr long kMaxRedirects = 20;

// Runs `write` with the debug log when it is on.
template <class Write>
void WithLog(Write&& write)
{
    // The text is built inside `write`, so masking and formatting cost nothing while logging is
    // off.
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) write(log.get());
}

void LogToVerboseLogResult(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes, since the length is not known beforehand: the first vsnprintf counts on a
// copy of the arguments, the second writes. For "%s!" with "ab" the count is 3, the string gets 3
// characters, and the bound of 4 leaves room for the closing NUL. A negative count, meaning a
// format error, leaves the text empty.
void LogToVerboseLogResult(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    text = TBURLAccess::MaskURLSecrets(text);
    {
        std::lock_guard<std::mutex> lock(sVerboseLock);
        sVerboseLogResult.Append(Untranslatable(text));
    }
    WithLog([&](ITBDebugUtils* log) { log->SuperLog("%s", text.c_str()); });
}

// Lays bytes out as a hex dump with 16 to a row: offset, hex pairs, then the printable characters
// with a dot for the rest. Twenty bytes give rows 0000 and 0010; the second has 4 pairs and 12
// blank cells, which keep its text column under the first one's.
void Dump(const char* label, const unsigned char* bytes, size_t size)
{
    std::string text;
    char piece[64];
    std::snprintf(piece, sizeof piece, "%s, %10.10ld bytes (0x%8.8lx)\n", label, static_cast<long>(size),
                  static_cast<unsigned long>(size));
    text += piece;
    for (size_t row = 0; row < size; row += 16) {
        std::snprintf(piece, sizeof piece, "%4.4lx: ", static_cast<unsigned long>(row));
        text += piece;
        for (size_t c = 0; c < 16; ++c) {
            if (row + c < size) {
                std::snprintf(piece, sizeof piece, "%02x ", bytes[row + c]);
                text += piece;
            } else {
                text += "   ";
            }
        }
        for (size_t c = 0; c < 16 && row + c < size; ++c) {
            const unsigned char b = bytes[row + c];
            text.push_back(b >= 0x20 && b < 0x80 ? static_cast<char>(b) : '.');
        }
        text += "\n";
    }
    LogToVerboseLogResult("%s", text.c_str());
}

// libcurl hands over a pointer and a length without a closing NUL, so text is first copied into a
// std::string of that length. Header blocks pass through MaskHeaderText before logging; body and
// TLS data go to Dump as bytes. The result must be 0.
int my_trace(CURL*, curl_infotype type, char* data, size_t size, void*)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    switch (type) {
    case CURLINFO_TEXT:
        LogToVerboseLogResult("== Info: %s", std::string(data, size).c_str());
        break;
    case CURLINFO_HEADER_IN:
    case CURLINFO_HEADER_OUT: {
        const std::string masked = TBURLAccess::MaskHeaderText(std::string(data, size));
        LogToVerboseLogResult("%s - %.*s", type == CURLINFO_HEADER_IN ? "<= Recv header" : "=> Send header",
                              static_cast<int>(masked.size()), masked.data());
        break;
    }
    case CURLINFO_DATA_IN: Dump("<= Recv data", bytes, size); break;
    case CURLINFO_DATA_OUT: Dump("=> Send data", bytes, size); break;
    case CURLINFO_SSL_DATA_IN: Dump("<= Recv SSL data", bytes, size); break;
    case CURLINFO_SSL_DATA_OUT: Dump("=> Send SSL data", bytes, size); break;
    default: break;
    }
    return 0;
}

// Serves as libcurl's progress callback and as the cancel check of single transfers. An upload's
// counts take precedence over the download's: 512 of 2048 bytes sent gives 0.25 * 1000, so
// position 250. A total of 0 means the size is unknown, and the bar stays where it is while the
// cancel check still runs.
int ProgressCallBack(void*, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                     curl_off_t uploadNow)
{
    if (!sProgressBar) return 0;
    const curl_off_t total = uploadTotal != 0 ? uploadTotal : downloadTotal;
    const curl_off_t done = uploadTotal != 0 ? uploadNow : downloadNow;
    if (total > 0) {
        const double value = static_cast<double>(done) / static_cast<double>(total) * 1000.0;
        if (value >= 0) {
            const int32 position = static_cast<int32>(value);
            sProgressBar->SetPosition(position == 1000 ? 999 : position);
        }
    }
    if (sProgressBar->WasCancelled()) {
        // The host must not report the cancel as an error of its own.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // A non-zero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which the callers
        // turn into kCancelled.
        return -1;
    }
    return 0;
}

// An answer read into memory, held to a size: taking less than was handed over makes
// libcurl end the transfer.
struct MemoryBody {
    std::string fBytes;
    int64 fMaxBytes = 0;
    bool fTooLarge = false;
    std::chrono::steady_clock::time_point fStarted = std::chrono::steady_clock::now();
};

// The room left is computed by subtraction, so the sum of held and new bytes cannot overflow. With
// a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused whole; the flag then lets
// MemoryLimitError explain the stop.
size_t WriteMemoryCallback(char* data, size_t size, size_t count, void* body)
{
    auto* into = static_cast<MemoryBody*>(body);
    const size_t bytes = size * count;
    if (static_cast<int64>(bytes) > into->fMaxBytes - static_cast<int64>(into->fBytes.size())) {
        into->fTooLarge = true;
        return 0;
    }
    into->fBytes.append(data, bytes);
    return bytes;
}

struct ReadSource {
    const char* fBytes;
    size_t fLength;
    size_t fPosition;
};

// Hands out the next part of the body: with 10 bytes and a buffer of 4 it returns 4, 4, 2 and then
// 0, which tells libcurl the upload is complete.
size_t ReadMemoryCallback(char* buffer, size_t size, size_t count, void* source)
{
    auto* from = static_cast<ReadSource*>(source);
    const size_t n = std::min(from->fLength - from->fPosition, size * count);
    std::memcpy(buffer, from->fBytes + from->fPosition, n);
    from->fPosition += n;
    return n;
}

struct HandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HandlePtr = std::unique_ptr<CURL, HandleDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

ListPtr HeaderList(const K2Vector<PMString>* headers)
{
    // curl_slist_append copies the text, so the temporary platform string may go after each call.
    // libcurl does not copy the finished list, though: it must outlive the transfer that uses it.
    // A null or empty vector gives a null list.
    curl_slist* list = nullptr;
    if (headers)
        for (const PMString& line : *headers) list = curl_slist_append(list, line.GetPlatformString().c_str());
    return ListPtr(list);
}

// A block of the C heap for the caller, who frees it.
void HandOut(const std::string& bytes, char** data, int32* length)
{
    // Either output may be null. An empty answer still gets a block of one byte, so the pointer is
    // not mistaken for a failed allocation. No closing NUL is added, so the caller has to go by
    // the length.
    if (data) {
        *data = static_cast<char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
        if (*data) std::memcpy(*data, bytes.data(), bytes.size());
    }
    if (length) *length = static_cast<int32>(bytes.size());
}

constexpr int64 kMemoryMegabyte = 1024 * 1024;

// Answers read into memory are always bounded, in size (below 2 GB, so that the length
// handed out holds it) and in time: a server that sends for ever would otherwise exhaust
// memory or hold the caller.
struct MemoryLimits {
    int64 fMaxBytes = 100 * kMemoryMegabyte;
    int32 fTimeoutSeconds = 300;
};

MemoryLimits ReadMemoryLimits()
{
    // Keeps the byte limit within int32: 2047 * 1048576 is 2146435072, just under 2147483647,
    // whereas 2048 MB would not fit. A setting of 5000 is therefore cut to 2047, and one below 1
    // leaves the default of 100.
    constexpr int32 kMostMegabytes = 2047;
    MemoryLimits limits;
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) return limits;
    const PMString scope = Untranslatable("Tabrova");
    int32 megabytes = 0;
    if (store->GetKeyValueAsInt(Untranslatable("Maximum HTTP Response Size(MB)"), megabytes, scope) && megabytes >= 1)
        limits.fMaxBytes = kMemoryMegabyte * std::min(megabytes, kMostMegabytes);
    // The lookup stops at the first key that answers, so a CURLTimeout of 0 does not fall through
    // to the second key; it fails the check for at least 1 and the default of 300 seconds stays.
    int32 seconds = 0;
    // The older whole-transfer limit, where it is set, still rules.
    if ((store->GetKeyValueAsInt(Untranslatable("CURLTimeout"), seconds, Untranslatable(std::string())) ||
         store->GetKeyValueAsInt(Untranslatable("HTTP Request Timeout(Seconds)"), seconds, scope)) &&
        seconds >= 1)
        limits.fTimeoutSeconds = seconds;
    return limits;
}

// Binds the handle to the limits, its answer going into `body`.
void LimitMemoryTransfer(CURL* handle, const MemoryLimits& limits, MemoryBody& body)
{
    // The handle keeps the address of `body`, which must therefore outlive the transfer. The size
    // is enforced in two places: CURLOPT_MAXFILESIZE_LARGE refuses an announced length that is too
    // large before the body is read, and the callback stops a body that announced none. The
    // timeout set here replaces the one from SetDefaultOptions.
    body.fMaxBytes = limits.fMaxBytes;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteMemoryCallback);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.fMaxBytes));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(limits.fTimeoutSeconds));
}

// The error of a transfer into memory that a limit ended, or empty.
std::string MemoryLimitError(CURLcode result, const MemoryLimits& limits, const MemoryBody& body)
{
    if (result == CURLE_FILESIZE_EXCEEDED || body.fTooLarge)
        return "the answer is larger than the limit of " + std::to_string(limits.fMaxBytes / kMemoryMegabyte) + " MB";
    // A connection or low-speed limit ends a transfer with the same code, earlier; curl's
    // clock may run a little ahead of ours.
    constexpr double kClockSlackSeconds = 0.05;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - body.fStarted;
    // With a limit of 300 seconds, a timeout after 30 comes from the connection or low-speed limit
    // and keeps libcurl's own text; one at 299.97 counts as ours, since 299.97 + 0.05 reaches 300.
    if (result == CURLE_OPERATION_TIMEDOUT && took.count() + kClockSlackSeconds >= limits.fTimeoutSeconds)
        return "the request took longer than the limit of " + std::to_string(limits.fTimeoutSeconds) + " seconds";
    return std::string();
}

constexpr int64 kMegabyte = 1024 * 1024;

// A whole number of at least 1 from the scope "Tabrova", else `fallback`.
int32 PositiveSetting(ITBPreferenceManager* store, const char* key, int32 fallback)
{
    int32 value = 0;
    if (!store || !store->GetKeyValueAsInt(Untranslatable(key), value, Untranslatable("Tabrova"))) return fallback;
    return value >= 1 ? value : fallback;
}

// Downloads into a file are always bounded: a server that sends for ever, slowly or
// endlessly, would otherwise fill the disk or hold the run. The settings are named after the
// images, the first downloads they bounded; they bound every download into a file.
struct DownloadLimits {
    int64 fMaxBytes = 500 * kMegabyte;
    int32 fTimeoutSeconds = 600;
};

DownloadLimits ReadDownloadLimits()
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    DownloadLimits limits;
    // The default travels in megabytes to match the setting: 500 * 1048576 bytes divided back
    // gives a fallback of 500. kMegabyte is 64 bits wide, so the product does not overflow for
    // large settings.
    limits.fMaxBytes = kMegabyte * PositiveSetting(store.get(), "Maximum Image Download Size(MB)",
                                                   static_cast<int32>(limits.fMaxBytes / kMegabyte));
    limits.fTimeoutSeconds = PositiveSetting(store.get(), "Image Download Timeout(Seconds)", limits.fTimeoutSeconds);
    return limits;
}

std::string SizeText(int64 bytes)
{
    if (bytes > 0 && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

// The error of a download into a file that a limit ended, or empty.
std::string DownloadLimitError(CURLcode result, const DownloadLimits& limits, bool tooLarge,
                               std::chrono::steady_clock::time_point started)
{
    if (result == CURLE_FILESIZE_EXCEEDED || tooLarge)
        return "the download is larger than the limit of " + SizeText(limits.fMaxBytes);
    // The connection and low-speed limits end a transfer with the same code, earlier (by
    // whole seconds). Our own clock started before curl's, yet curl counts whole
    // milliseconds on a clock of its own and can end the transfer just before ours reads
    // the limit: a little slack keeps its own limit recognised.
    constexpr double kClockSlackSeconds = 0.05;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (result == CURLE_OPERATION_TIMEDOUT && took.count() + kClockSlackSeconds >= limits.fTimeoutSeconds)
        return "the download took longer than the limit of " + std::to_string(limits.fTimeoutSeconds) + " seconds";
    return std::string();
}

// A download into a file, held to its limit: taking less than was handed over makes libcurl
// end the transfer.
struct FileBody {
    FILE* fStream = nullptr;
    int64 fMaxBytes = 0;
    int64 fWritten = 0;
    bool fTooLarge = false;
    std::chrono::steady_clock::time_point fStarted = std::chrono::steady_clock::now();
};

// Works on the same rule as WriteMemoryCallback but counts what fwrite really took. A short write,
// as on a full disk, returns fewer bytes than were offered, which also ends the transfer;
// fTooLarge stays false then, so it is not reported as a size limit.
size_t WriteLimitedFileCallback(char* data, size_t size, size_t count, void* body)
{
    auto* into = static_cast<FileBody*>(body);
    const size_t bytes = size * count;
    if (static_cast<int64>(bytes) > into->fMaxBytes - into->fWritten) {
        into->fTooLarge = true;
        return 0;
    }
    const size_t written = std::fwrite(data, 1, bytes, into->fStream);
    into->fWritten += static_cast<int64>(written);
    return written;
}

// The part file beside a download's target: the target is replaced only by a whole body.
std::filesystem::path PartPath(const IDFile& file)
{
    // The suffix is appended to the whole name, so "a/b.jpg" gives "a/b.jpg.part". Staying in the
    // same folder lets the later rename work within one file system.
    std::filesystem::path part = file.GetPath();
    part += ".part";
    return part;
}

bool16 EqualsIgnoringCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n) return kFalse;
    // The casts to unsigned char are needed because std::tolower is undefined for negative char
    // values, as bytes above 127 can be.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return kFalse;
    return kTrue;
}

void Trim(std::string& text)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
}

// An HTTP answer that ended well for libcurl but is no success: a redirect that could
// not be followed, a "300 Multiple Choices". Its body is not what was asked for.
bool IsUnsuccessfulHTTPAnswer(CURL* handle, long& status)
{
    // CURLOPT_FAILONERROR covers codes from 400 up; this catches what is left, such as an
    // unfollowed 302. FTP uses reply codes of its own, so other schemes are not judged here,
    // though `status` is filled in for them too. The scheme is compared without case because
    // libcurl versions differ in how they write it.
    const char* scheme = nullptr;
    status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (curl_easy_getinfo(handle, CURLINFO_SCHEME, &scheme) != CURLE_OK || !scheme) return false;
    const std::string name = scheme;
    if (!EqualsIgnoringCase(name, "http") && !EqualsIgnoringCase(name, "https")) return false;
    return status < 200 || status >= 300;
}

}  // namespace

// Splits seconds since 1970 into UTC fields by plain arithmetic, with no shared static buffer. For
// 90061 the remainder of the day is 3661, giving 01:01:01, and one whole day is left: weekday (1 +
// 4) % 7 = 5, a Friday, year 1970, month 0, day 2.
void tb_gmtime(struct tm* out, time_t seconds)
{
    uint64 value = static_cast<uint64>(seconds);
    const uint64 ofDay = value % 86400;
    out->tm_sec = static_cast<int>(ofDay % 60);
    out->tm_min = static_cast<int>((ofDay % 3600) / 60);
    out->tm_hour = static_cast<int>(ofDay / 3600);
    uint64 days = value / 86400;
    // Day 0 was a Thursday, which is 4 when Sunday is 0.
    out->tm_wday = static_cast<int>((days + 4) % 7);
    const auto isLeap = [](int64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; };
    int64 year = 1970;
    while (days >= static_cast<uint64>(isLeap(year) ? 366 : 365)) {
        days -= isLeap(year) ? 366 : 365;
        ++year;
    }
    out->tm_year = static_cast<int>(year - 1900);
    out->tm_yday = static_cast<int>(days);
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    // Day 59 shows the leap rule: after January 28 days remain, which in a common year uses up
    // February and gives 1 March, while a leap February of 29 holds them and gives 29 February.
    // The loop stops at month 11, so December takes the rest.
    for (; month < 11; ++month) {
        const uint64 length = kMonthDays[month] + (month == 1 && isLeap(year) ? 1 : 0);
        if (days < length) break;
        days -= length;
    }
    out->tm_mon = month;
    out->tm_mday = static_cast<int>(days + 1);
    out->tm_isdst = 0;
}

TBURLAccess::TBURLAccess(IPMUnknown* boss) : CPMUnknown<ITBURLAccess>(boss) {}

TBURLAccess::~TBURLAccess() = default;

// ---- Flags ------------------------------------------------------------------------------

bool16 TBURLAccess::CheckForFlag(const std::string& url, const char* flag) const
{
    return url.find(flag) != std::string::npos ? kTrue : kFalse;
}

bool16 TBURLAccess::CheckForFlagAndRemove(std::string& url, const char* flag) const
{
    const size_t at = url.find(flag);
    if (at == std::string::npos) return kFalse;
    url.erase(at, std::strlen(flag));
    Trim(url);
    return kTrue;
}

bool16 TBURLAccess::RemoveFlagsFromURL(std::string& url) const
{
    bool16 any = kFalse;
    // The call stands left of ||, so it runs for each flag; the other way round, the first hit
    // would short-circuit the rest and leave their flags in the URL.
    for (const char* flag : {fBasicFlag, fDigestFlag, fNTLMFlag, fNegotiateFlag, fVerboseFlag})
        any = CheckForFlagAndRemove(url, flag) || any;
    return any;
}

// Each field is assigned anew, found or not, so a flag from the previous URL does not carry over
// to this one.
void TBURLAccess::SetupInternalFlags(std::string& url)
{
    fForceBasic = CheckForFlagAndRemove(url, fBasicFlag);
    fForceDigest = CheckForFlagAndRemove(url, fDigestFlag);
    fForceNTLM = CheckForFlagAndRemove(url, fNTLMFlag);
    fForceNegotiate = CheckForFlagAndRemove(url, fNegotiateFlag);
    fVerbose = CheckForFlagAndRemove(url, fVerboseFlag);
}

// ---- Masking ----------------------------------------------------------------------------

std::string TBURLAccess::MaskUserPassword(const std::string& userPassword)
{
    const size_t colon = userPassword.find(':');
    if (colon == std::string::npos) return "****";
    return userPassword.substr(0, colon) + ":****";
}

std::string TBURLAccess::MaskCookieLine(const std::string& line)
{
    // libcurl's cookie lines have seven fields parted by tabs, the value last, so the text after
    // the sixth tab is hidden. A line with fewer tabs, such as a Set-Cookie header, is hidden
    // whole.
    size_t at = 0;
    for (int tab = 0; tab < 6; ++tab) {
        at = line.find('\t', at);
        if (at == std::string::npos) return "****";
        ++at;
    }
    return line.substr(0, at) + "****";
}

std::string TBURLAccess::MaskURLSecrets(const std::string& url)
{
    static constexpr const char* kSecret = "requestSecret=";
    std::string out = url;
    // Turns "?requestSecret=abc&n=1" into "?requestSecret=****&n=1" and carries on behind the key,
    // so repeated parameters are masked too. Because the search moves past the key each time, the
    // loop ends even though the key itself stays in the text.
    for (size_t at = out.find(kSecret); at != std::string::npos; at = out.find(kSecret, at)) {
        at += std::strlen(kSecret);
        const size_t end = out.find_first_of("&#/\\ \t\r\n", at);
        out.replace(at, (end == std::string::npos ? out.size() : end) - at, "****");
    }
    return out;
}

std::string TBURLAccess::MaskHeaderText(const std::string& text)
{
    std::string out;
    size_t start = 0;
    // Works line by line, since an outgoing request arrives as one block with all its headers.
    // "Cookie: a=b\r\n" becomes "Cookie: ****\r\n": the line ending is kept so that the following
    // header starts on a line of its own. Lines without a colon, such as an HTTP status line, pass
    // unchanged.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            Trim(name);
            if (EqualsIgnoringCase(name, "authorization") || EqualsIgnoringCase(name, "proxy-authorization") ||
                EqualsIgnoringCase(name, "cookie") || EqualsIgnoringCase(name, "set-cookie")) {
                std::string ending;
                if (!line.empty() && line.back() == '\n') ending = line.size() > 1 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
                line = line.substr(0, colon + 1) + " ****" + ending;
            }
        }
        out += line;
        start = end;
    }
    return out;
}

// ---- Handles ----------------------------------------------------------------------------

namespace {

// The client is made with the utility boss at start-up, in every run; libcurl's set-up (the
// TLS library's with it, about 2 MB of its code and tables) waits for the first transfer, which
// most runs never make. The system's libcurl sets up safely on any thread.
void ReadyCURL()
{
    // A static local is initialised once even when several threads arrive together, so concurrent
    // first transfers share one set-up.
    [[maybe_unused]] static const CURLcode ready = curl_global_init(CURL_GLOBAL_ALL);
}

}  // namespace

// Returns a configured handle that the caller must clean up, or null when libcurl cannot make one.
// The flags are taken from a copy of the address, and fields such as fForceBasic are set before
// SetDefaultOptions and a later SetOptions read them. libcurl copies string options, so the local
// `url` may go.
CURL* TBURLAccess::CreatDefaultCURLHandle(const std::string& address)
{
    ReadyCURL();
    CURL* handle = curl_easy_init();
    std::string url = address;
    SetupInternalFlags(url);
    WithLog([&](ITBDebugUtils* log) { log->SuperLog("TBURLAccess::CreatDefaultCURLHandle url=\"%s\"\r\n", MaskURLSecrets(url).c_str()); });
    if (!handle) return nullptr;

    // libcurl takes the URL up to its first NUL, which would fetch another address than the
    // one given: a NUL is made a space, which libcurl refuses as the malformed URL it is, as it
    // refuses a URL holding a space or a line break.
    std::replace(url.begin(), url.end(), '\0', ' ');
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    // libcurl calls the progress callback just when NOPROGRESS is off; without this line a
    // transfer could not be cancelled from the bar.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, ProgressCallBack);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals for timeouts do not work with several threads, so libcurl is kept from using them.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);

    // The mere presence of this interface on the object turns redirects off; nothing is called on
    // it.
    InterfacePtr<IPMUnknown> noRedirects(QueryInterface(IID_ITBNOFOLLOWREDIRECTS));
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, noRedirects ? 0L : 1L);

    // Cookies from earlier transfers are handed to the new handle one line at a time. Perform
    // later reads them back from it, so the list on this object carries a session across handles.
    InterfacePtr<ITBCookieList> cookies(static_cast<ITBCookieList*>(QueryInterface(IID_ITBCOOKIELIST)));
    if (cookies) {
        curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
        for (const std::string& line : cookies->Get()) {
            WithLog([&](ITBDebugUtils* log) {
                log->SuperLog("TBURLAccess::Adding cookie \"%s\"\r\n", MaskCookieLine(line).c_str());
            });
            curl_easy_setopt(handle, CURLOPT_COOKIELIST, line.c_str());
        }
    }

    SetDefaultOptions(handle);
    {
        std::lock_guard<std::mutex> lock(sVerboseLock);
        sVerboseLogResult = Untranslatable(std::string());
    }
    // The trace callback has to be in place along with VERBOSE; otherwise libcurl would write its
    // trace to stderr.
    if (fVerbose) {
        curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, my_trace);
        curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    }
    return handle;
}

// Applies the user's preferences, the lowest layer: SetOptions runs after it and replaces what a
// call specifies. Missing services are skipped, leaving libcurl's own defaults.
void TBURLAccess::SetDefaultOptions(CURL* handle)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (preferences) {
        if (preferences->GetHTTPAuthentication()) {
            curl_easy_setopt(handle, CURLOPT_HTTPAUTH, fForceBasic ? CURLAUTH_BASIC : CURLAUTH_ANY);
            const PMString& user = preferences->GetHTTPAuthenticationUserName();
            const PMString& password = preferences->GetHTTPAuthenticationPassword();
            if (!user.IsEmpty() || !password.IsEmpty()) {
                fUserNamePasswordUTF8 = user.GetUTF8String() + ":" + password.GetUTF8String();
                curl_easy_setopt(handle, CURLOPT_USERPWD, fUserNamePasswordUTF8.c_str());
                WithLog([&](ITBDebugUtils* log) {
                    log->SuperLog("TBURLAccess::SetDefaultOptions - CURLOPT_USERPWD = %s\r\n",
                                  MaskUserPassword(fUserNamePasswordUTF8).c_str());
                });
            }
        }
        if (preferences->GetHTTPUseProxyServer()) {
            const PMString& proxy = preferences->GetHTTPProxyServerAddress();
            if (!proxy.IsEmpty()) {
                fProxyServerUTF8 = proxy.GetUTF8String();
                curl_easy_setopt(handle, CURLOPT_PROXY, fProxyServerUTF8.c_str());
                WithLog([&](ITBDebugUtils* log) {
                    log->SuperLog("TBURLAccess::SetDefaultOptions - CURLOPT_PROXY = %s\r\n", fProxyServerUTF8.c_str());
                });
            }
            const PMString& user = preferences->GetHTTPProxyServerUserName();
            const PMString& password = preferences->GetHTTPProxyServerPassword();
            if (!user.IsEmpty() || !password.IsEmpty()) {
                fProxyUserNamePasswordUTF8 = user.GetUTF8String() + ":" + password.GetUTF8String();
                curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, fProxyUserNamePasswordUTF8.c_str());
                WithLog([&](ITBDebugUtils* log) {
                    log->SuperLog("TBURLAccess::SetDefaultOptions - CURLOPT_PROXYUSERPWD = %s\r\n",
                                  MaskUserPassword(fProxyUserNamePasswordUTF8).c_str());
                });
            }
        }
    }

    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) return;
    const PMString noScope = Untranslatable(std::string());
    const struct {
        const char* fKey;
        CURLoption fOption;
    } limits[] = {{"CURLLowSpeed", CURLOPT_LOW_SPEED_LIMIT},
                  {"CURLLowSpeedTimeout", CURLOPT_LOW_SPEED_TIME},
                  {"CURLTimeout", CURLOPT_TIMEOUT}};
    for (const auto& limit : limits) {
        // Starting at -1 and asking for at least 0 means an unset key leaves libcurl's default
        // alone, while a stored 0 is passed on.
        int32 value = -1;
        if (store->GetKeyValueAsInt(Untranslatable(limit.fKey), value, noScope) && value >= 0)
            curl_easy_setopt(handle, limit.fOption, static_cast<long>(value));
    }
}

// Lays one call's settings over the preferences; it must run after CreatDefaultCURLHandle, as the
// later curl_easy_setopt wins. Without fUseProxy the proxy from the preferences stays in force.
void TBURLAccess::SetOptions(CURL* handle, const TBURLConnectionSettings& settings)
{
    if (settings.fUseHTTPAuthentication) {
        // The flags combine as bits: basic and digest together allow both, and libcurl picks the
        // stronger one the server offers. No flag at all means any method.
        unsigned long methods = 0;
        if (fForceBasic) methods |= CURLAUTH_BASIC;
        if (fForceDigest) methods |= CURLAUTH_DIGEST;
        if (fForceNTLM) methods |= CURLAUTH_NTLM;
        if (fForceNegotiate) methods |= CURLAUTH_NEGOTIATE;
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, methods ? methods : CURLAUTH_ANY);
        const std::string userPassword = settings.fHTTPUserNamePassword.GetUTF8String();
        // A lone ":" is all that an empty user and an empty password amount to, so one character
        // does not count as credentials.
        if (userPassword.size() > 1) {
            fUserNamePasswordUTF8 = userPassword;
            curl_easy_setopt(handle, CURLOPT_USERPWD, fUserNamePasswordUTF8.c_str());
            WithLog([&](ITBDebugUtils* log) {
                log->SuperLog("TBURLAccess::SetOptions - CURLOPT_USERPWD = %s\r\n",
                              MaskUserPassword(fUserNamePasswordUTF8).c_str());
            });
        }
    }
    if (!settings.fUseProxy) return;
    if (!settings.fProxyServer.IsEmpty()) {
        fProxyServerUTF8 = settings.fProxyServer.GetUTF8String();
        curl_easy_setopt(handle, CURLOPT_PROXY, fProxyServerUTF8.c_str());
        WithLog([&](ITBDebugUtils* log) {
            log->SuperLog("TBURLAccess::SetOptions - CURLOPT_PROXY = %s\r\n", fProxyServerUTF8.c_str());
        });
    }
    const std::string proxyUserPassword = settings.fProxyUserNamePassword.GetUTF8String();
    if (proxyUserPassword.size() > 1) {
        fProxyUserNamePasswordUTF8 = proxyUserPassword;
        curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, fProxyUserNamePasswordUTF8.c_str());
        WithLog([&](ITBDebugUtils* log) {
            log->SuperLog("TBURLAccess::SetOptions - CURLOPT_PROXYUSERPWD = %s\r\n",
                          MaskUserPassword(fProxyUserNamePasswordUTF8).c_str());
        });
    }
}

// Accepts a null handle, so callers may go on after a failed set-up and reach their usual error
// path. After a successful transfer, the object's cookie list is replaced by the cookies the
// handle holds: those sent in earlier, less what expired, plus new ones. A failed transfer leaves
// the list alone. fLastHTTPErrorCode is updated in both cases.
CURLcode TBURLAccess::Perform(CURL* handle)
{
    if (!handle) {
        fLastHTTPErrorCode = 0;
        return CURLE_FAILED_INIT;
    }
    const CURLcode result = curl_easy_perform(handle);
    InterfacePtr<ITBCookieList> cookies(static_cast<ITBCookieList*>(QueryInterface(IID_ITBCOOKIELIST)));
    if (result == CURLE_OK && cookies) {
        curl_slist* known = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &known) == CURLE_OK) {
            ITBCookieList::Lines lines;
            for (curl_slist* item = known; item; item = item->next) {
                lines.emplace_back(item->data);
                WithLog([&](ITBDebugUtils* log) {
                    log->SuperLog("TBURLAccess::Perform received cookie \"%s\"\r\n",
                                  MaskCookieLine(lines.back()).c_str());
                });
            }
            curl_slist_free_all(known);
            cookies->Set(lines);
        }
    }
    SetLastHTTPErrorCode(handle);
    return result;
}

void TBURLAccess::SetLastHTTPErrorCode(CURL* handle)
{
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    fLastHTTPErrorCode = static_cast<int32>(code);
}

PMString TBURLAccess::GetVerboseLogResult() const
{
    std::lock_guard<std::mutex> lock(sVerboseLock);
    return sVerboseLogResult;
}

// ---- Progress ---------------------------------------------------------------------------

PMString TBURLAccess::GetURLFileName(const PMString& url)
{
    const std::string text = url.GetUTF8String();
    // Takes the text behind the last slash, or behind the last backslash if there is no slash:
    // "host/a/b.jpg" gives "b.jpg". A URL ending in a slash gives an empty name, and a query
    // string stays attached.
    size_t at = text.rfind('/');
    if (at == std::string::npos) at = text.rfind('\\');
    if (at == std::string::npos) return url;
    return Untranslatable(text.substr(at + 1));
}

void TBURLAccess::CreateProgressBar(const PMString& url)
{
    DestroyProgressBar();
    sProgressBar = new RangeProgressBar(GetURLFileName(url), 0, 1000, kFalse, kTrue);
}

void TBURLAccess::DestroyProgressBar()
{
    delete sProgressBar;
    // ProgressCallBack tests this pointer, so it must not keep pointing at the deleted bar.
    sProgressBar = nullptr;
}

void TBURLAccess::ReportError(CURLcode code, const char* buffer, PMString* error) const
{
    // libcurl's detailed text is preferred; its general text for the code is used when the buffer
    // is null or empty. With `error` given the message goes there and no alert appears, which lets
    // calling code decide how to show it.
    const PMString message = Untranslatable(buffer && buffer[0] ? std::string(buffer) : curl_easy_strerror(code));
    if (error) {
        *error = message;
        return;
    }
    CAlert::ErrorAlert(message);
}

// ---- Single transfers -------------------------------------------------------------------

int32 TBURLAccess::HTTPGetToFile(const PMString& url, const PMString& path, PMString* error,
                                 const K2Vector<PMString>* headers, const TBURLConnectionSettings* settings)
{
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file)) return kFileNotWritable;
    return HTTPGetToFile(url, file, error, headers, settings);
}

int32 TBURLAccess::HTTPGetToFile(const PMString& url, const IDFile& file, PMString* error,
                                 const K2Vector<PMString>* headers, const TBURLConnectionSettings* settings)
{
    // Downloads to the part file, checks the answer, then renames it over the target. A failure up
    // to the rename removes the part file and leaves an existing target as it was.
    // kFileNotWritable means the part file could not be opened, kCancelled that the user stopped
    // the transfer, and kFailed covers the rest.
    HandlePtr handle(CreatDefaultCURLHandle(url.GetUTF8String()));
    if (handle && settings) SetOptions(handle.get(), *settings);
    CreateProgressBar(url);

    const std::filesystem::path part = PartPath(file);
    FILE* stream = file.GetPath().empty() ? nullptr : std::fopen(part.c_str(), "wb");
    if (!stream) {
        DestroyProgressBar();
        return kFileNotWritable;
    }
    ListPtr headerList = HeaderList(headers);
    const DownloadLimits limits = ReadDownloadLimits();
    FileBody body;
    body.fStream = stream;
    body.fMaxBytes = limits.fMaxBytes;
    if (handle) {
        curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, WriteLimitedFileCallback);
        curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(handle.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.fMaxBytes));
        curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, static_cast<long>(limits.fTimeoutSeconds));
        curl_easy_setopt(handle.get(), CURLOPT_FILETIME, 1L);
        fErrorBuffer[0] = 0;
        curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, fErrorBuffer);
        if (headerList) curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
    }
    // The clock restarts just before the transfer, so opening files and reading preferences do not
    // count towards the time limit.
    body.fStarted = std::chrono::steady_clock::now();
    CURLcode result = Perform(handle.get());
    long status = 0;
    // An unfollowed redirect is CURLE_OK to libcurl. Turning it into an error here keeps its body
    // from replacing the target.
    if (result == CURLE_OK && IsUnsuccessfulHTTPAnswer(handle.get(), status)) {
        result = CURLE_HTTP_RETURNED_ERROR;
        std::snprintf(fErrorBuffer, sizeof fErrorBuffer, "The requested URL returned error: %ld", status);
    }
    IDTime serverTime;
    long fileTime = -1;
    if (handle && curl_easy_getinfo(handle.get(), CURLINFO_FILETIME, &fileTime) == CURLE_OK && fileTime >= 0)
        serverTime = cURLTimeToIDTime(static_cast<time_t>(fileTime));

    // fwrite may have left data in the buffer, so a full disk can show up as late as this flush.
    // It is checked before fclose, as the stream cannot be asked afterwards.
    const bool written = std::fflush(stream) == 0 && !std::ferror(stream);
    std::fclose(stream);
    std::error_code ignored;
    int32 answer = kSuccess;
    if (result != CURLE_OK) {
        const std::string limited = DownloadLimitError(result, limits, body.fTooLarge, body.fStarted);
        if (result != CURLE_ABORTED_BY_CALLBACK)
            ReportError(result, limited.empty() ? fErrorBuffer : limited.c_str(), error);
        answer = result == CURLE_ABORTED_BY_CALLBACK ? kCancelled : kFailed;
    } else if (!written) {
        answer = kFailed;
    } else {
        std::error_code renamed;
        // Within one folder the rename replaces an old target in one step, so a reader sees the
        // old file or the new one. The time is set after it because AFile works on the target;
        // HTTPGetToFileIfNewer compares that time on the next run.
        std::filesystem::rename(part, file.GetPath(), renamed);
        if (renamed) answer = kFailed;
        else if (serverTime.IsValid()) AFile(file).SetAttribute(AFile::kModificationTime, serverTime);
    }
    if (answer != kSuccess) std::filesystem::remove(part, ignored);
    // The handle goes before the bar, since libcurl may call the progress callback while cleaning
    // up.
    handle.reset();
    DestroyProgressBar();
    return answer;
}

// Asks for headers alone (NOBODY), so no body is transferred. A default IDTime comes back when the
// handle, the request or the server's time fails; callers have to test the result with IsValid, as
// HTTPGetToFileIfNewer does.
IDTime TBURLAccess::HTTPGetFileModificationTime(const PMString& url, const K2Vector<PMString>* headers,
                                                const TBURLConnectionSettings* settings)
{
    HandlePtr handle(CreatDefaultCURLHandle(url.GetUTF8String()));
    if (!handle) return IDTime();
    if (settings) SetOptions(handle.get(), *settings);
    curl_easy_setopt(handle.get(), CURLOPT_FILETIME, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_NOBODY, 1L);
    // A server that never answers must not hold the caller.
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, static_cast<long>(ReadDownloadLimits().fTimeoutSeconds));
    ListPtr headerList = HeaderList(headers);
    if (headerList) curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
    if (Perform(handle.get()) != CURLE_OK) return IDTime();
    long fileTime = -1;
    if (curl_easy_getinfo(handle.get(), CURLINFO_FILETIME, &fileTime) != CURLE_OK || fileTime < 0) return IDTime();
    return cURLTimeToIDTime(static_cast<time_t>(fileTime));
}

// Skips the download when both times are known and the server's is not later. Equal times count as
// up to date, which is the usual case, since HTTPGetToFile stamps the file with the server's time.
// If either time is missing, the file is fetched again.
int32 TBURLAccess::HTTPGetToFileIfNewer(const PMString& url, const IDFile& file, PMString* error,
                                        const K2Vector<PMString>* headers, const TBURLConnectionSettings* settings)
{
    const AFile local(file);
    if (local.Exists()) {
        const IDTime server = HTTPGetFileModificationTime(url, headers, settings);
        IDTime modified;
        if (server.IsValid() && local.GetAttribute(AFile::kModificationTime, modified) && !(server > modified))
            return kSuccess;
    }
    return HTTPGetToFile(url, file, error, headers, settings);
}

// struct tm counts years from 1900 and months from 0, so both are shifted: 90061 seconds becomes
// 1970, 1, 2 and 01:01:01. The fields are UTC, with no local time zone applied.
IDTime TBURLAccess::cURLTimeToIDTime(time_t seconds)
{
    struct tm fields {};
    tb_gmtime(&fields, seconds);
    IDTime time;
    time.SetTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                 fields.tm_sec);
    return time;
}

namespace {

// The lines of the first header block at the start of `block`.
void ExtractResponseHeaders(CURL* handle, K2Vector<PMString>* headers, const std::string& block)
{
    // From "HTTP/1.1 200 OK\r\nA: b\r\n\r\n" the caller gets two entries, the status line and "A:
    // b", appended to what `headers` already holds. The blank line must be present; without it
    // nothing is added.
    long headerSize = 0;
    if (!headers || curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &headerSize) != CURLE_OK || block.empty()) return;
    const std::string head = block.substr(0, std::min(block.size(), static_cast<size_t>(headerSize)));
    const size_t end = head.find("\r\n\r\n");
    const std::string first = end == std::string::npos ? std::string() : head.substr(0, end);
    size_t start = 0;
    while (start <= first.size()) {
        size_t stop = first.find("\r\n", start);
        if (stop == std::string::npos) stop = first.size();
        std::string piece = first.substr(start, stop - start);
        if (piece.size() > 2) {
            while (!piece.empty() && (piece.front() == '\r' || piece.front() == '\n')) piece.erase(0, 1);
            while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.pop_back();
            headers->push_back(Untranslatable(piece));
        }
        start = stop + 2;
    }
}

// Must run after ExtractResponseHeaders, which needs the headers still in place.
// CURLINFO_HEADER_SIZE counts the headers of all answers in the transfer, redirects included, so
// what stays is the body of the last one.
void RemoveHeaderInfoFromResponse(CURL* handle, std::string& block)
{
    long headerSize = 0;
    if (curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &headerSize) != CURLE_OK || headerSize < 1 || block.empty())
        return;
    block.erase(0, std::min(block.size(), static_cast<size_t>(headerSize)));
}

}  // namespace

int32 TBURLAccess::HTTPGetToMemory(const PMString& url, char** data, int32* length, PMString* error,
                                   const TBURLConnectionSettings* settings)
{
    return HTTPGetToMemory(url, nullptr, data, length, error, settings, nullptr);
}

int32 TBURLAccess::HTTPGetToMemory(const PMString& url, const K2Vector<PMString>* headers, char** data,
                                   int32* length, PMString* error, const TBURLConnectionSettings* settings,
                                   K2Vector<PMString>* responseHeaders)
{
    return HTTPGetToMemory(url.GetUTF8String(), headers, data, length, error, settings, responseHeaders);
}

// Fetches a URL into a malloc block that the caller frees with std::free. HTTP errors are not
// transfer errors here: a 404 returns kSuccess with the server's page, and fLastHTTPErrorCode
// tells the difference. A block is handed out on failure as well, holding what had arrived, or
// nothing if the size limit was hit.
int32 TBURLAccess::HTTPGetToMemory(const std::string& url, const K2Vector<PMString>* headers, char** data,
                                   int32* length, PMString* error, const TBURLConnectionSettings* settings,
                                   K2Vector<PMString>* responseHeaders)
{
    HandlePtr handle(CreatDefaultCURLHandle(url));
    const MemoryLimits limits = ReadMemoryLimits();
    MemoryBody body;
    std::string& buffer = body.fBytes;
    ListPtr headerList = HeaderList(headers);
    if (handle) {
        LimitMemoryTransfer(handle.get(), limits, body);
        if (settings) SetOptions(handle.get(), *settings);
        curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 0L);
        fErrorBuffer[0] = 0;
        curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, fErrorBuffer);
        curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
        // Puts the header lines into the same buffer ahead of the body; they are parted again
        // after the transfer, and until then count towards the size limit.
        if (responseHeaders) curl_easy_setopt(handle.get(), CURLOPT_HEADER, 1L);
    }
    CreateProgressBar(Untranslatable(url));
    const CURLcode result = Perform(handle.get());
    if (result != CURLE_OK && result != CURLE_ABORTED_BY_CALLBACK) {
        const std::string limited = MemoryLimitError(result, limits, body);
        ReportError(result, limited.empty() ? fErrorBuffer : limited.c_str(), error);
        WithLog([&](ITBDebugUtils* log) {
            log->SuperLog("TBURLAccess::HTTPGetToMemory received an error: '%s'\r\n",
                          fErrorBuffer[0] ? fErrorBuffer : curl_easy_strerror(result));
        });
    }
    // Part of an answer cut at its limit is not the answer.
    if (body.fTooLarge || result == CURLE_FILESIZE_EXCEEDED) buffer.clear();
    if (result == CURLE_OK && responseHeaders) {
        ExtractResponseHeaders(handle.get(), responseHeaders, buffer);
        RemoveHeaderInfoFromResponse(handle.get(), buffer);
    }
    HandOut(buffer, data, length);
    handle.reset();
    DestroyProgressBar();
    if (result == CURLE_OK) return kSuccess;
    return result == CURLE_ABORTED_BY_CALLBACK ? kCancelled : kFailed;
}

int32 TBURLAccess::HTTPPost(const PMString& url, const char* body, int32 length, PMString* error,
                            const TBURLConnectionSettings* settings, char** response, int32* responseLength,
                            K2Vector<PMString>* responseHeaders)
{
    return HTTPPost(url.GetUTF8String(), body, length, error, settings, response, responseLength, responseHeaders);
}

int32 TBURLAccess::HTTPPost(const std::string& url, const char* body, int32 length, PMString* error,
                            const TBURLConnectionSettings* settings, char** response, int32* responseLength,
                            K2Vector<PMString>* responseHeaders)
{
    return HTTPPost(url, nullptr, body, length, error, settings, response, responseLength, kFalse, responseHeaders,
                    kTrue);
}

int32 TBURLAccess::HTTPPut(const std::string& url, const K2Vector<PMString>* headers, const char* body, int32 length,
                           PMString* error, const TBURLConnectionSettings* settings, char** response,
                           int32* responseLength)
{
    return HTTPPost(url, headers, body, length, error, settings, response, responseLength, kTrue, nullptr, kTrue);
}

// Sends `body` and collects the answer in memory, for POST and, with `put`, for PUT. Whether an
// HTTP error counts as failure depends on `response`: when given, a 404 returns kSuccess and its
// body; when null, FAILONERROR stays on and the result is kFailed.
int32 TBURLAccess::HTTPPost(const std::string& url, const K2Vector<PMString>* headers, const char* body,
                            int32 length, PMString* error, const TBURLConnectionSettings* settings, char** response,
                            int32* responseLength, bool16 put, K2Vector<PMString>* responseHeaders,
                            bool16 showProgress)
{
    HandlePtr handle(CreatDefaultCURLHandle(url));
    const MemoryLimits limits = ReadMemoryLimits();
    MemoryBody answer;
    std::string& buffer = answer.fBytes;
    // A null body or a negative length becomes an empty body. `source` points into the caller's
    // bytes, which must stay valid until the transfer ends.
    ReadSource source{body ? body : "", body ? static_cast<size_t>(std::max<int32>(length, 0)) : 0, 0};
    ListPtr headerList = HeaderList(headers);
    if (handle) {
        if (settings) SetOptions(handle.get(), *settings);
        fErrorBuffer[0] = 0;
        curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, fErrorBuffer);
        if (put) {
            // UPLOAD makes libcurl send a PUT and pull the data through the callback; the size is
            // announced so that no chunked encoding is needed.
            curl_easy_setopt(handle.get(), CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(handle.get(), CURLOPT_READFUNCTION, ReadMemoryCallback);
            curl_easy_setopt(handle.get(), CURLOPT_READDATA, &source);
            curl_easy_setopt(handle.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.fLength));
        } else {
            // libcurl keeps this pointer without copying. The size set beside it lets the body
            // contain NUL bytes, which would otherwise end it early.
            curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS, source.fBytes);
            curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(source.fLength));
        }
        if (response) curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 0L);
        LimitMemoryTransfer(handle.get(), limits, answer);
        curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
        if (responseHeaders) curl_easy_setopt(handle.get(), CURLOPT_HEADER, 1L);
    }
    if (showProgress) CreateProgressBar(Untranslatable(url));
    const CURLcode result = Perform(handle.get());
    if (result != CURLE_OK && result != CURLE_ABORTED_BY_CALLBACK) {
        const std::string limited = MemoryLimitError(result, limits, answer);
        ReportError(result, limited.empty() ? fErrorBuffer : limited.c_str(), error);
    }
    if (answer.fTooLarge || result == CURLE_FILESIZE_EXCEEDED) buffer.clear();
    if (result == CURLE_OK && responseHeaders) {
        ExtractResponseHeaders(handle.get(), responseHeaders, buffer);
        RemoveHeaderInfoFromResponse(handle.get(), buffer);
    }
    if (response || responseLength) HandOut(buffer, response, responseLength);
    handle.reset();
    if (showProgress) DestroyProgressBar();
    if (result == CURLE_OK) return kSuccess;
    return result == CURLE_ABORTED_BY_CALLBACK ? kCancelled : kFailed;
}

// ---- URLs -------------------------------------------------------------------------------

std::string TBURLAccess::URLEncode(const std::string& text) const
{
    // Just the two web schemes in small letters take the path further down; other text is escaped
    // as a single component, so "a b/c" becomes "a%20b%2Fc".
    std::string prefix;
    if (text.rfind("http://", 0) == 0) prefix = "http://";
    else if (text.rfind("https://", 0) == 0) prefix = "https://";
    if (prefix.empty()) {
        ReadyCURL();
        HandlePtr handle(curl_easy_init());
        if (!handle) return std::string();
        char* escaped = curl_easy_escape(handle.get(), text.data(), static_cast<int>(text.size()));
        if (!escaped) return std::string();
        std::string result(escaped);
        curl_free(escaped);
        return result;
    }
    std::string result = prefix;
    // Behind the scheme, "h:80/a b:c?q=x y" becomes "h:80/a%20b%3Ac?q=x y". The colon before the
    // port stays because inHost holds until the first slash, the one in the path is escaped, and
    // the query is copied as it stands.
    bool inHost = true;
    for (size_t i = prefix.size(); i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '?') {
            result += text.substr(i);
            break;
        }
        if (inHost && (c == ':' || c == '@')) {
            result.push_back(static_cast<char>(c));
        } else if (c == '/') {
            result.push_back('/');
            inHost = false;
        } else if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            result.push_back(static_cast<char>(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            result += escaped;
        }
    }
    return result;
}

// Gives web addresses a private scheme: "HTTP" or "https", however it is capitalised, ends up as
// "tbhttp" or "tbhttps", with the path encoded by URLEncode. For other schemes the encoded form is
// thrown away and the URI is set from the original text, since escaping a whole address would have
// destroyed its colons and slashes.
URI TBURLAccess::ConvertExternalURIToTBSchemeURI(const WideString& url)
{
    std::string text = PMString(url).GetUTF8String();
    // A scheme written in capitals is still "http" or "https": written small, the rest of
    // the address is encoded as a web address, not escaped as a whole.
    for (const char* web : {"http://", "https://"}) {
        const size_t length = std::strlen(web);
        if (text.size() >= length && EqualsIgnoringCase(text.substr(0, length), web)) {
            text.replace(0, length, web);
            break;
        }
    }
    URI uri(URLEncode(text));
    std::string scheme = uri.GetComponent(URI::kScheme);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "http") uri.SetComponent(URI::kScheme, "tbhttp");
    else if (scheme == "https") uri.SetComponent(URI::kScheme, "tbhttps");
    else uri.SetURIW(url);
    return uri;
}

// Undoes the scheme change alone; escapes added on the way in stay, so the text need not equal the
// original address. URIs with other schemes are left untouched.
void TBURLAccess::ConvertTBSchemeURIToExternalURI(URI& uri)
{
    std::string scheme = uri.GetComponent(URI::kScheme);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "tbhttp") uri.SetComponent(URI::kScheme, "http");
    else if (scheme == "tbhttps") uri.SetComponent(URI::kScheme, "https");
}

// ---- OAuth authorisation-code wait ------------------------------------------------------

int32 TBURLAccess::oathgetauthrorizationcode(const std::string& authorizationURL, int32 port,
                                             const K2Vector<PMString>&, int32 waitSeconds, std::string& received,
                                             const std::string& redirectURL)
{
    // Cleared first, so `received` stays empty unless a request was captured and the user did not
    // cancel. The result is -1 when the wait could not start, 1 when the user cancelled and 0
    // otherwise; 0 with an empty `received` therefore means the time ran out.
    received.clear();
    Utils<ITBReports> reports;
    if (!reports) {
        WithLog([&](ITBDebugUtils* log) {
            log->SuperLog(ITBDebugUtils::kLogError,
                          "TBURLAccess::oathgetauthrorizationcode has no reports service to open the browser with\r\n");
        });
        return -1;
    }
    std::unique_ptr<TBOAuthRedirectListener> listener;
    try {
        // Listening starts before the browser opens, so its redirect cannot come too early.
        listener = std::make_unique<TBOAuthRedirectListener>(
            static_cast<uint16>(port), redirectURL, TBOAuthRedirectListener::QueryParameter(authorizationURL, "state"));
    } catch (const std::exception& e) {
        WithLog([&](ITBDebugUtils* log) {
            log->SuperLog(ITBDebugUtils::kLogError, "TBURLAccess::oathgetauthrorizationcode cannot listen on port %d: %s\r\n",
                          port, e.what());
        });
        return -1;
    }
    reports->OpenURLInBrowser(Untranslatable(authorizationURL));
    fLastHTTPErrorCode = 200;

    RangeProgressBar bar(Untranslatable("Waiting for authorisation"), 0, std::max<int32>(waitSeconds, 0), kFalse, kTrue);
    bool cancelled = false;
    // One round lasts up to a second, which keeps the countdown moving and the cancel button
    // answered. With 60 seconds the first round shows "60 Seconds remaining" and the last "1
    // Seconds remaining"; a captured request ends the loop early, and 0 or less skips it.
    for (int32 i = 0; i < waitSeconds && !listener->HasRequest(); ++i) {
        if (bar.WasCancelled()) {
            cancelled = true;
            break;
        }
        bar.SetTaskText(Untranslatable(std::to_string(waitSeconds - i) + " Seconds remaining"));
        bar.SetPosition(i + 1);
        listener->RunFor(std::chrono::seconds(1));
    }
    // Asked once more for a cancel during the last round; it wins even if a request was captured
    // by then.
    cancelled = cancelled || bar.WasCancelled();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (cancelled) return 1;
    received = listener->Request();
    return 0;
}

// ---- Parallel downloads -----------------------------------------------------------------

namespace {

// What one easy handle of a parallel download serves; libcurl's private pointer.
struct TransferRecord {
    // Points into the caller's vector, so that vector must not grow or shrink while transfers run.
    TBURLRequest* fRequest = nullptr;
    // Null for a check-only request, which writes no file.
    FILE* fStream = nullptr;
    std::filesystem::path fPart;
    // A buffer for this handle alone: transfers running side by side would overwrite each other's
    // text in the class's own fErrorBuffer.
    char fErrorBuffer[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point fStarted;
    int64 fMaxBytes = 0;
    int64 fWritten = 0;
    bool fTooLarge = false;
};

// A body without a length is held to the limit here: taking less than was handed over
// makes libcurl end the transfer.
size_t WriteRecordCallback(char* data, size_t size, size_t count, void* recordData)
{
    auto* record = static_cast<TransferRecord*>(recordData);
    const size_t bytes = size * count;
    if (static_cast<int64>(bytes) > record->fMaxBytes - record->fWritten) {
        record->fTooLarge = true;
        return 0;
    }
    const size_t written = std::fwrite(data, 1, bytes, record->fStream);
    record->fWritten += static_cast<int64>(written);
    return written;
}

constexpr int32 kDefaultConnections = 10;
}  // namespace

int32 TBURLAccess::GetMaxNumberSimultaneousConnections() const
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    int32 count = kDefaultConnections;
    if (store) store->GetKeyValueAsInt(Untranslatable("Maximum Number of Connections"), count, Untranslatable("Tabrova"));
    // Below 1 no transfer would ever start.
    return std::max<int32>(count, 1);
}

// HTTPGetToFileMulti then runs one transfer at a time, which keeps trace lines of different
// downloads from mixing in the shared log text. The flags stay in the requests here;
// CreatDefaultCURLHandle strips them from its copy.
bool16 TBURLAccess::ListContainsVerboseFlag(const K2Vector<TBURLRequest>& requests) const
{
    for (const TBURLRequest& request : requests)
        if (CheckForFlag(request.fURL.GetUTF8String(), fVerboseFlag)) return kTrue;
    return kFalse;
}

// On success a new TransferRecord takes over `stream` and the part path, and ProcessMultiMessage
// closes and frees them. On null nothing was taken over, and the caller must close the stream and
// remove the part file itself. A null `stream` asks for headers alone.
CURL* TBURLAccess::CreateHTTPGetToFileMultiHandle(TBURLRequest& request, FILE* stream, const std::string& partPath)
{
    const DownloadLimits limits = ReadDownloadLimits();
    CURL* handle = CreatDefaultCURLHandle(request.fURL.GetUTF8String());
    if (!handle) return nullptr;
    if (request.fConnectionSettings) SetOptions(handle, *request.fConnectionSettings);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    auto* record = new TransferRecord;
    record->fRequest = &request;
    record->fStream = stream;
    record->fPart = partPath;
    record->fMaxBytes = limits.fMaxBytes;
    record->fStarted = std::chrono::steady_clock::now();
    if (stream) {
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteRecordCallback);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, record);
        curl_easy_setopt(handle, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.fMaxBytes));
    } else {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    }
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(limits.fTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(handle, CURLOPT_PRIVATE, record);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, record->fErrorBuffer);
    if (request.fRequestHeaders && !request.fRequestHeaders->empty()) {
        // The list lives as long as the handle: it is freed with the record.
        curl_slist* list = HeaderList(request.fRequestHeaders).release();
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);
        // Remembered by handle, because libcurl does not take ownership; `finish` in
        // HTTPGetToFileMulti frees the list.
        fPendingHeaderLists.emplace(handle, list);
    }
    return handle;
}

// Settles one finished transfer: closes its stream, moves the part file into place or removes it,
// and fills in the request's status, error text, time and length. The status is kSuccess,
// kCancelled or a libcurl code. It must run before the handle is cleaned up, as it still asks the
// handle for its record, status and times.
int32 TBURLAccess::ProcessMultiMessage(CURLcode result, CURL* handle)
{
    TransferRecord* record = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&record));
    if (!record) return result;
    std::unique_ptr<TransferRecord> owned(record);
    TBURLRequest& request = *record->fRequest;
    bool written = true;
    if (record->fStream) {
        // The stream is flushed and closed before the rename, so the file is complete when it
        // appears under its final name.
        written = std::fflush(record->fStream) == 0 && !std::ferror(record->fStream);
        std::fclose(record->fStream);
    }
    std::error_code ignored;
    long status = 0;
    if (result == CURLE_OK && IsUnsuccessfulHTTPAnswer(handle, status)) {
        result = CURLE_HTTP_RETURNED_ERROR;
        std::snprintf(record->fErrorBuffer, sizeof record->fErrorBuffer, "The requested URL returned error: %ld",
                      status);
    }
    if (result == CURLE_OK && record->fStream) {
        std::error_code renamed;
        if (written) std::filesystem::rename(record->fPart, request.fLocalFile.GetPath(), renamed);
        if (!written || renamed) {
            // A transfer that libcurl finished well still fails if its file could not be put in
            // place; from here it follows the path of a failed transfer.
            result = CURLE_WRITE_ERROR;
            std::snprintf(record->fErrorBuffer, sizeof record->fErrorBuffer, "cannot write %s",
                          request.fLocalFile.GetPath().c_str());
        }
    }
    // A failed transfer leaves the cached file as it was: only its part file goes.
    if (!record->fPart.empty()) std::filesystem::remove(record->fPart, ignored);
    if (result != CURLE_OK) {
        if (result == CURLE_ABORTED_BY_CALLBACK) {
            request.fStatus = kCancelled;
            return request.fStatus;
        }
        std::string text = record->fErrorBuffer[0] ? record->fErrorBuffer : curl_easy_strerror(result);
        const std::string limited =
            DownloadLimitError(result, ReadDownloadLimits(), record->fTooLarge, record->fStarted);
        // A limit's text replaces libcurl's, which for a stop in the callback would speak of a
        // write error.
        if (!limited.empty()) text = limited;
        request.fErrorText = Untranslatable(text);
        request.fStatus = result;
        return request.fStatus;
    }
    long fileTime = -1;
    if (curl_easy_getinfo(handle, CURLINFO_FILETIME, &fileTime) == CURLE_OK && fileTime >= 0) {
        request.fModificationTime = cURLTimeToIDTime(static_cast<time_t>(fileTime));
        // A check-only request leaves the cached file alone, its time included.
        if (record->fStream && request.fLocalFile.HasPath())
            AFile(request.fLocalFile).SetAttribute(AFile::kModificationTime, request.fModificationTime);
    }
    curl_off_t contentLength = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength) == CURLE_OK &&
        contentLength >= 0)
        request.fContentLength = contentLength;
    request.fStatus = kSuccess;
    return request.fStatus;
}

namespace {

void FailMultiRequestAtStart(TBURLRequest& request)
{
    request.fStatus = CURLE_FAILED_INIT;
    request.fErrorText = Untranslatable(curl_easy_strerror(CURLE_FAILED_INIT));
}

}  // namespace

// Runs the batch on the calling thread: fills free places from `requests` in order, waits for
// activity, drives the transfers and settles the finished ones, until none is running and none is
// left to start. Requests with a status other than 0 or of kind kSkip are passed over. A cancel
// stops new starts, while the running transfers are seen through to their end.
int32 TBURLAccess::HTTPGetToFileMulti(K2Vector<TBURLRequest>& requests)
{
    if (requests.empty()) return kSuccess;
    ReadyCURL();
    CURLM* multi = curl_multi_init();
    if (!multi) {
        // A request left at status 0 reads as fetched.
        for (TBURLRequest& request : requests)
            if (request.fStatus == 0 && request.fKind != TBURLRequest::kSkip) FailMultiRequestAtStart(request);
        return kFailed;
    }
    const int32 allowed = ListContainsVerboseFlag(requests) ? 1 : GetMaxNumberSimultaneousConnections();
    RangeProgressBar bar(Untranslatable(std::string()), 0, static_cast<int32>(requests.size()), kFalse, kTrue);
    std::vector<CURL*> running;
    size_t cursor = 0;
    bool cancelled = false;
    bool failed = false;

    // Order matters: the record is settled while the handle can still answer, the handle leaves
    // `multi` before it is cleaned up, as libcurl requires, and the header list is freed once the
    // handle no longer runs.
    const auto finish = [&](CURL* handle, CURLcode result) {
        if (ProcessMultiMessage(result, handle) != kSuccess) failed = true;
        curl_multi_remove_handle(multi, handle);
        if (auto list = fPendingHeaderLists.find(handle); list != fPendingHeaderLists.end()) {
            curl_slist_free_all(list->second);
            fPendingHeaderLists.erase(list);
        }
        curl_easy_cleanup(handle);
        running.erase(std::remove(running.begin(), running.end(), handle), running.end());
    };

    for (;;) {
        // Counts the requests dealt with: 7 taken from the list and 3 still running gives 4.
        // Skipped ones count as done, since `cursor` has passed them.
        bar.SetPosition(static_cast<int32>(cursor - running.size()));
        cancelled = cancelled || bar.WasCancelled();
        while (!cancelled && cursor < requests.size() && static_cast<int32>(running.size()) < allowed) {
            TBURLRequest& request = requests[cursor++];
            if (request.fStatus != 0 || request.fKind == TBURLRequest::kSkip) continue;
            FILE* stream = nullptr;
            std::string part;
            if (request.fKind != TBURLRequest::kCheckOnly) {
                part = request.fLocalFile.HasPath() ? PartPath(request.fLocalFile).string() : std::string();
                stream = part.empty() ? nullptr : std::fopen(part.c_str(), "wb");
                if (!stream) {
                    request.fStatus = kFileNotWritable;
                    continue;
                }
            }
            CURL* handle = CreateHTTPGetToFileMultiHandle(request, stream, part);
            if (!handle) {
                if (stream) std::fclose(stream);
                std::error_code ignored;
                if (!part.empty()) std::filesystem::remove(part, ignored);
                FailMultiRequestAtStart(request);
                failed = true;
                continue;
            }
            curl_multi_add_handle(multi, handle);
            running.push_back(handle);
        }
        if (running.empty()) break;

        // Waits at most 1000 ms, so a cancel is noticed even when no data arrives.
        const CURLMcode waited = curl_multi_wait(multi, nullptr, 0, 1000, nullptr);
        if (waited != CURLM_OK) {
            WithLog([&](ITBDebugUtils* log) {
                log->SuperLog(ITBDebugUtils::kLogError, "error: curl_multi_wait() returned %d\n", waited);
            });
            // Nothing more can be driven: every unfinished transfer ends as a failure, its
            // handle, stream and part file released.
            const std::vector<CURL*> left = running;
            // A copy is walked because `finish` erases from `running`.
            for (CURL* handle : left) finish(handle, CURLE_RECV_ERROR);
            break;
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        // The message is valid until its handle is removed; `finish` takes handle and result by
        // value, so it may remove the handle.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        cancelled = cancelled || bar.WasCancelled();
    }
    bar.SetPosition(static_cast<int32>(requests.size()));
    curl_multi_cleanup(multi);

    if (cancelled) {
        // Requests that never started are marked cancelled; those that ran keep their result.
        for (size_t i = cursor; i < requests.size(); ++i)
            if (requests[i].fStatus == 0 && requests[i].fKind != TBURLRequest::kSkip) requests[i].fStatus = kCancelled;
        // Returned even if a transfer failed as well; the individual outcome is in each request's
        // fStatus.
        return kCancelled;
    }
    return failed ? kFailed : kSuccess;
}

REGISTER_IMPLEMENTATION(TBURLAccess, kTBURLAccessImpl)
