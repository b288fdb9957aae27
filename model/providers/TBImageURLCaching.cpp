#include "TBImageURLCaching.h"

#include "ITBField.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBHTTPClient.h"

#include "base/FileUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace {

constexpr int32 kNeverInteract = 0x654E7672;  // the scripting level at which nothing is shown

std::string ContentOf(ITBField* field)
{
    const auto* concrete = dynamic_cast<const TBField*>(field);
    return concrete ? concrete->GetContent().GetUTF8String() : std::string();
}

bool IsWebAddress(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// A name the file system takes for any data source name: letters, digits and a few marks.
std::string SafeFolderName(const std::string& name)
{
    std::string safe;
    for (unsigned char c : name) safe.push_back(std::isalnum(c) || c == '-' || c == '_' || c == ' ' ? char(c) : '_');
    return safe.empty() ? std::string("_") : safe;
}

// The URL's digest names its file, so any URL gives a file name and no URL can reach
// outside the cache folder; the extension of the URL's path is kept for the importers.
std::string CacheFileName(const std::string& url)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(url.data()), url.size(), digest);
    std::ostringstream name;
    for (unsigned char byte : digest) name << std::hex << std::setw(2) << std::setfill('0') << int(byte);
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && path.size() - dot <= 6) {
        std::string extension = path.substr(dot);
        if (std::all_of(extension.begin() + 1, extension.end(), [](unsigned char c) { return std::isalnum(c); }))
            name << extension;
    }
    return name.str();
}

// A whole number of at least 1 from the scope "Tabrova" of the settings store, else `fallback`.
int32 PositiveSetting(ITBPreferenceManager* store, const char* key, int32 fallback)
{
    int32 value = 0;
    if (!store || !store->GetKeyValueAsInt(PMString(key, PMString::kDontTranslateDuringCall), value,
                                           PMString("Tabrova", PMString::kDontTranslateDuringCall)))
        return fallback;
    return value >= 1 ? value : fallback;
}

// The limits of one image download as the settings have them; a setting that is missing or
// not a positive number keeps its default, so a download is always bounded.
TBHTTPClient::Limits ImageDownloadLimits()
{
    constexpr int64 kMegabyte = 1024 * 1024;
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    TBHTTPClient::Limits limits;
    limits.fMaxBytes = kMegabyte * PositiveSetting(store.get(), "Maximum Image Download Size(MB)",
                                                   static_cast<int32>(limits.fMaxBytes / kMegabyte));
    limits.fTimeoutSeconds = PositiveSetting(store.get(), "Image Download Timeout(Seconds)", limits.fTimeoutSeconds);
    return limits;
}

PMString Translated(const char* key, int32 number)
{
    PMString text(key);
    text.Translate();
    std::string utf8 = text.GetUTF8String();
    const size_t at = utf8.find("~1");
    if (at != std::string::npos) utf8.replace(at, 2, std::to_string(number));
    return PMString(utf8, PMString::kDontTranslateDuringCall);
}

}  // namespace

TBImageURLCaching::TBImageURLCaching(IPMUnknown* boss) : CPMUnknown<ITBImageURLCaching>(boss) {}

int16 TBImageURLCaching::HasURLBasedContent(ITBField* field) const
{
    return field && IsWebAddress(ContentOf(field)) ? 1 : 0;
}

void TBImageURLCaching::BeginSession()
{
    fSession = Session{};
    Utils<ITBUtils> utils;
    fSession.fReportsAllowed = !utils || utils->GetScriptUserInteractionLevel() != kNeverInteract;
}

PMString TBImageURLCaching::GetURLFromField(ITBProject*, ITBRecord*, ITBField* field, const PMString* content) const
{
    if (content) return *content;
    return PMString(ContentOf(field), PMString::kDontTranslateDuringCall);
}

void TBImageURLCaching::AddURL(ITBProject* project, const PMString& url, ITBField* field, IDFile* file)
{
    const IDFile cache = GetCachePathFromURL(project, field, url);
    if (file) *file = cache;
    for (const Entry& entry : fSession.fQueue)
        if (entry.fFile == cache) return;
    fSession.fQueue.push_back({url, cache});
}

int16 TBImageURLCaching::ShouldDownloadURLBasedImageContent(ITBProject*)
{
    // No data source has a setting for it yet: the documented answer without one.
    return 0;
}

void TBImageURLCaching::DownloadImages(int16 all) const
{
    const TBHTTPClient::Limits limits = ImageDownloadLimits();
    for (const Entry& entry : fSession.fQueue) {
        std::error_code ignored;
        // An empty file is no cached image: it is fetched again.
        if (!all && std::filesystem::is_regular_file(entry.fFile.GetPath(), ignored) &&
            std::filesystem::file_size(entry.fFile.GetPath(), ignored) > 0 && !ignored)
            continue;
        std::filesystem::create_directories(entry.fFile.GetPath().parent_path(), ignored);
        PMString error;
        if (TBHTTPClient::GetToFile(entry.fURL, entry.fFile, error, limits)) {
            ++fSession.fDownloaded;
            continue;
        }
        ++fSession.fFailed;
        fSession.fLog.push_back(error.GetUTF8String());
    }
}

void TBImageURLCaching::EndSession(int16 showSummary, int16 offerErrorLog)
{
    const Session session = std::move(fSession);
    fSession = Session{};
    if (!session.fReportsAllowed || (!showSummary && !offerErrorLog)) return;
    const bool failures = session.fFailed > 0;
    if (!showSummary && !failures) return;

    std::string summary = session.fDownloaded == 0
                              ? Translated("0x53500kTBNoImagesDownloadedKey", 0).GetUTF8String()
                              : Translated("0x53500kTBSuccessfullyDownloadedKey", session.fDownloaded).GetUTF8String();
    if (failures)
        summary += "\n" + Translated("0x53500kTBSomeErrorsOccurredDuringDownloadKey", session.fFailed).GetUTF8String();
    if (offerErrorLog && failures) {
        // The failures are listed in the alert itself.
        for (const std::string& line : session.fLog) summary += "\n" + line;
        CAlert::ErrorAlert(PMString(summary, PMString::kDontTranslateDuringCall));
        return;
    }
    CAlert::InformationAlert(PMString(summary, PMString::kDontTranslateDuringCall));
}

IDFile TBImageURLCaching::GetCachePathFromURL(ITBProject* project, ITBField*, const PMString& url) const
{
    IDFile folder;
    FileUtils::GetAppLocalCachedDataFolder(folder);
    const std::string source = project ? project->GetProjectName().GetUTF8String() : std::string();
    return IDFile(folder.GetPath() / "Image Cache" / SafeFolderName(source) / CacheFileName(url.GetUTF8String()));
}

REGISTER_IMPLEMENTATION(TBImageURLCaching, kTBImageURLCachingImpl)
