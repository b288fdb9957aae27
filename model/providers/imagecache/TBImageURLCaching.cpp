/*
 * Keeps local copies of images that fields name by URL. Field content, or the image path of the
 * field's definition, is evaluated to URLs, each URL is split into a relative path under the
 * project's image folder, and requests are gathered in one list per project before they are
 * fetched together. A session runs in a fixed order: BeginSession clears the state, AddURL or
 * BuildListOfUniqueImageURLs fill the lists, DownloadImages fetches them, and EndSession reports
 * and clears the lists. Successful downloads are noted in a manifest, which DeleteUnusedImages
 * later compares with the URLs the records still give.
 */
#include "TBImageURLCaching.h"

#include "ITBClassFactory.h"
#include "ITBCommandLanguage.h"
#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBEmbeddedCommandParser.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFileUtils.h"
#include "ITBLogFile.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBURLAccess.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBField.h"
#include "TBPictureOptions.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBURLAccess.h"
#include "TBUntranslatable.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/TaskProgressBar.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

// Stays null until the first failure of an interactive session. Download creates it, EndSession or
// the next BeginSession deletes it.
ITBLogFile* TBImageURLCaching::fLogFile = nullptr;
// Raised by Download and reset only by BeginSession, so HasSessionErrors still answers for a
// session that has ended.
int32 TBImageURLCaching::fSessionFailureCount = 0;
int32 TBImageURLCaching::fSessionDownloadSuccessCount = 0;

namespace {

constexpr int32 kNeverInteract = 0x654E7672;  // 'eNvr': the user is never to be asked
// Counted in UTF-8 characters, not bytes: compare with CharacterCount and cut with
// OffsetOfCharacter, never with size().
constexpr size_t kMaxNameLength = 255;
// The files the cache downloaded into an image folder, one relative path a line.
constexpr const char* kManifestName = ".urlcache-manifest";

// The callable runs only while logging is on, so formatting and masking done inside it cost
// nothing otherwise. It must have no effect that the caller relies on.
template <class Write>
void WithCacheLog(Write&& write)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) write(log.get());
}

// What a log may show of a URL.
std::string Shown(const PMString& url) { return TBURLAccess::MaskURLSecrets(url.GetUTF8String()); }

void TrimCacheLine(std::string& text)
{
    // The parameter is an unsigned char because isspace is undefined for negative values, which
    // bytes above 127 would be as plain char.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() turns the reverse iterator into the position just after the last non-space character.
    // Text of spaces alone is already empty here, and the empty range erases nothing.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
}

// The byte offset after `count` characters of UTF-8 text (its size when shorter).
size_t OffsetOfCharacter(const std::string& text, size_t count)
{
    // For "aéb" and a count of 2, the offset goes to 1 after "a" and to 3 after the two bytes of
    // "é", so a cut there never splits a character.
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) {
        // Steps over the lead byte; the bytes of the form 10xxxxxx that follow belong to the same
        // character.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

size_t CharacterCount(const std::string& text)
{
    // Counts the bytes that begin a character, leaving out UTF-8 continuation bytes: "aéb" has 4
    // bytes and gives 3.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string SafeName(const std::string& name)
{
    // Without the file utilities the name comes back empty, which the path splitting treats like a
    // name with nothing usable in it.
    Utils<ITBFileUtils> files;
    if (!files) return std::string();
    return files->MakeFilenameSafe(Untranslatable(name)).GetUTF8String();
}

// A hint that names an absolute place ("/x", "\x", "C:x") could leave the image folder.
bool IsAbsoluteHint(const std::string& hint)
{
    if (!hint.empty() && (hint[0] == '/' || hint[0] == '\\')) return true;
    return hint.size() >= 2 && std::isalpha(static_cast<unsigned char>(hint[0])) && hint[1] == ':';
}

const TBPictureOptions* PictureOptionsOf(const ITBField* field)
{
    // The result points into the field's definition, so it is not to be kept beyond it. Null means
    // no field or no definition, and each caller takes that as the default case.
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition ? &definition->GetPictureOptions() : nullptr;
}

bool16 IsInteractive()
{
    // Without the utilities the user is taken to be present; only the explicit level "never"
    // silences the session.
    Utils<ITBUtils> utils;
    return !utils || utils->GetScriptUserInteractionLevel() != kNeverInteract;
}

IDFile FolderOf(const PMString& path)
{
    IDFile folder;
    // An empty or unconvertible path gives an IDFile without a path, so callers test HasPath()
    // before using the folder.
    if (path.IsEmpty() || !FileUtils::PMStringToIDFile(path, folder)) return IDFile();
    return folder;
}

std::filesystem::path ManifestPath(const IDFile& imageFolder) { return imageFolder.GetPath() / kManifestName; }

void WriteManifest(const IDFile& imageFolder, const std::vector<std::string>& entries)
{
    // The entries go to a neighbouring ".part" file that is then renamed over the manifest, so the
    // earlier manifest stays in place while the new one is being written.
    const std::filesystem::path manifest = ManifestPath(imageFolder);
    const std::filesystem::path part = manifest.string() + ".part";
    {
        // The inner block closes the stream before the rename, which would otherwise move a file
        // that is still open and may have unflushed lines.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (const std::string& entry : entries) out << entry << '\n';
        // A failure seen here returns before the rename and leaves the earlier manifest as it was.
        if (!out) return;
    }
    std::error_code ignored;
    std::filesystem::rename(part, manifest, ignored);
}

// Notes the downloaded files of `requests` in their projects' manifests.
void RecordDownloads(const K2Vector<TBURLRequest>& requests)
{
    // Image folder to relative paths. Grouping first means that each manifest is read and written
    // once, however many files were added to it.
    std::map<std::string, std::set<std::string>> added;
    for (const TBURLRequest& request : requests) {
        // Only completed transfers count: a failed request brought no file that the cache could
        // claim as its own.
        if (request.fStatus != 0 || request.fKind != TBURLRequest::kDownload || !request.fProject) continue;
        const IDFile folder = FolderOf(request.fProject->GetImageFolderLocation());
        if (!folder.HasPath()) continue;
        // Both sides are normalised first, since the comparison works on the text of the paths:
        // "/img/./a/1.jpg" under "/img" gives "a/1.jpg".
        const std::filesystem::path relative =
            request.fLocalFile.GetPath().lexically_normal().lexically_relative(folder.GetPath().lexically_normal());
        // An empty result means the paths share no root, and a leading ".." means the file lies
        // outside the image folder. Neither may enter a manifest that later drives deletion.
        if (relative.empty() || *relative.begin() == "..") continue;
        added[folder.GetPath().string()].insert(relative.generic_string());
    }
    for (const auto& [folder, files] : added) {
        const IDFile imageFolder{std::filesystem::path(folder)};
        // Existing entries keep their order and new ones follow. A file downloaded again is
        // already known and is not listed twice.
        std::vector<std::string> entries = TBImageURLCaching::ReadManifest(imageFolder);
        const std::set<std::string> known(entries.begin(), entries.end());
        for (const std::string& file : files)
            if (!known.count(file)) entries.push_back(file);
        WriteManifest(imageFolder, entries);
    }
}

// Whether `folder`, its links resolved, is `realBase` (itself resolved) or lies below it.
bool IsReallyInside(const std::filesystem::path& realBase, const std::filesystem::path& folder)
{
    std::error_code error;
    // The weak form also resolves a path whose last parts no longer exist, such as the folder of a
    // file already removed.
    const std::filesystem::path real = std::filesystem::weakly_canonical(folder, error);
    // A path that cannot be resolved counts as outside, so the caller deletes nothing there.
    if (error) return false;
    // The base itself gives "." and is accepted, so files directly in the image folder count as
    // inside.
    const std::filesystem::path relative = real.lexically_relative(realBase);
    return !relative.empty() && *relative.begin() != "..";
}

PMString TranslatedWithCount(const char* key, int32 count)
{
    // The text is translated before the count goes in, because the key and not the finished
    // sentence is what can be looked up. Only the first "~1" is replaced; a text without one is
    // returned unchanged.
    PMString text(key);
    text.Translate();
    std::string utf8 = text.GetUTF8String();
    const size_t at = utf8.find("~1");
    if (at != std::string::npos) utf8.replace(at, 2, std::to_string(count));
    return Untranslatable(utf8);
}

}  // namespace

TBImageURLCaching::TBImageURLCaching(IPMUnknown* boss) : CPMUnknown<ITBImageURLCaching>(boss) {}

// ---- URLs and cache paths ---------------------------------------------------------------

bool16 TBImageURLCaching::HasURLBasedContent(ITBField* field) const
{
    const TBPictureOptions* options = PictureOptionsOf(field);
    return options && options->GetLocationType() == TBPictureOptions::kLocationURL ? kTrue : kFalse;
}

int32 TBImageURLCaching::GetStorageType(const ITBField* field)
{
    // A field without a definition gets 0, the layout that repeats the folders of the URL.
    const TBPictureOptions* options = PictureOptionsOf(field);
    return options && options->GetStoreURLImagesInSingleFolder() ? 1 : 0;
}

bool16 TBImageURLCaching::FindLocalStorageLocationHint(const PMString& url, int32* start, int32* end,
                                                       PMString* urlOut, PMString* localStorage)
{
    // The text is copied before any output is written, so an output may be the same object as the
    // URL. Each output may be null, and all are left untouched when there is no hint.
    const std::string text = url.GetUTF8String();
    WithCacheLog([&](ITBDebugUtils* log) {
        log->SuperLog("TBImageURLCaching::URLContainsLocalStorageLocationHint pURL='%s'\r\n", Shown(url).c_str());
    });
    const size_t open = text.rfind("[$");
    const size_t close = text.rfind("$]");
    // The distance of at least 2 refuses "[$]", where both marks would share the dollar sign.
    // "[$$]" passes and gives an empty hint.
    const bool found = open != std::string::npos && close != std::string::npos && open < close &&
                       close == text.size() - 2 && close - open >= 2;
    if (found) {
        // Positions are in characters of the host string.
        if (start) *start = static_cast<int32>(CharacterCount(text.substr(0, open)));
        // The end is the position of the closing mark itself, not the one after it.
        if (end) *end = static_cast<int32>(CharacterCount(text.substr(0, close)));
        if (localStorage) {
            *localStorage = Untranslatable(text.substr(open + 2, close - open - 2));
            WithCacheLog([&](ITBDebugUtils* log) {
                log->SuperLog("TBImageURLCaching::URLContainsLocalStorageLocationHint pLocalStorage='%s'\r\n",
                              Shown(*localStorage).c_str());
            });
        }
        if (urlOut) {
            *urlOut = Untranslatable(text.substr(0, open));
            WithCacheLog([&](ITBDebugUtils* log) {
                log->SuperLog("TBImageURLCaching::URLContainsLocalStorageLocationHint pURLOut='%s'\r\n",
                              Shown(*urlOut).c_str());
            });
        }
    }
    WithCacheLog([&](ITBDebugUtils* log) {
        log->SuperLog("TBImageURLCaching::URLContainsLocalStorageLocationHint returning %s\r\n",
                      found ? "kTrue" : "kFalse");
    });
    return found ? kTrue : kFalse;
}

bool16 TBImageURLCaching::URLContainsLocalStorageLocationHint(const PMString& url, int32* start, int32* end,
                                                              PMString* urlOut, PMString* localStorage) const
{
    return FindLocalStorageLocationHint(url, start, end, urlOut, localStorage);
}

int32 TBImageURLCaching::SplitURLIntoPathComponents(const ITBField* field, const PMString& url,
                                                    std::vector<PMString>& components)
{
    // On an error return the vector may already hold folders, so callers must check the result
    // before using it.
    components.clear();
    std::string text = url.GetUTF8String();
    Utils<ITBURLAccess> access;
    if (access) access->RemoveFlagsFromURL(text);
    TrimCacheLine(text);
    // At most one scheme is removed, and it must be in lower case. Without this "http:" would
    // become the first folder of the path.
    for (const char* scheme : {"http://", "https://", "ftp://"}) {
        if (text.rfind(scheme, 0) == 0) {
            text.erase(0, std::strlen(scheme));
            break;
        }
    }
    PMString hint;
    if (FindLocalStorageLocationHint(Untranslatable(text), nullptr, nullptr, nullptr, &hint)) {
        // The hint replaces the whole address as the source of the path. It is then split like any
        // URL, so it may contain folders.
        text = hint.GetUTF8String();
        if (IsAbsoluteHint(text)) return kNoComponents;
    }

    // A secret of the request never names a file: its parameters are left out of the path.
    static constexpr const char* kSecret = "requestSecret=";
    // Set only when a parameter was cut, so that a URL which ends in "?" or "&" by itself goes on
    // to the naming step unchanged.
    bool secretRemoved = false;
    for (size_t at = text.find(kSecret); at != std::string::npos; at = text.find(kSecret, at)) {
        // The parameter goes together with its "&", while "#", "/" and "\" stay:
        // "a/img?requestSecret=x&w=2" becomes "a/img?w=2". As the last parameter it leaves
        // "a/img?", whose "?" the loop below takes off.
        size_t end = text.find_first_of("&#/\\", at);
        if (end != std::string::npos && text[end] == '&') ++end;
        text.erase(at, (end == std::string::npos ? text.size() : end) - at);
        secretRemoved = true;
    }
    while (secretRemoved && !text.empty() && (text.back() == '?' || text.back() == '&')) text.pop_back();

    // Type 0 repeats the URL's folders below the image folder. Type 1 drops them and puts the file
    // into one folder named after the field.
    const int32 type = GetStorageType(field);
    // Each "/" or "\" separates; a name longer than the file system takes is cut into
    // folders of 255 characters (the character after each forced cut is dropped: existing
    // caches have their paths from this).
    for (;;) {
        const size_t separator = text.find_first_of("/\\");
        if (separator == std::string::npos) break;
        size_t cut = separator;
        // Only a name over the limit is cut early. The separator then stays in the text for a
        // later round.
        if (CharacterCount(text.substr(0, separator)) > kMaxNameLength) cut = OffsetOfCharacter(text, kMaxNameLength);
        const std::string component = text.substr(0, cut);
        // "." and ".." name no folder of their own: MakeFilenameSafe drops them, as it
        // drops empty components, so no URL climbs out of the image folder.
        if (type == 0 && !component.empty()) {
            // The name is made safe after the cut, one component at a time, so the separators have
            // already done their work.
            const std::string safe = SafeName(component);
            if (!safe.empty()) components.push_back(Untranslatable(safe));
        }
        // Removes the component and one more character, normally the separator. A folder name of
        // 300 characters gives one of 255, loses the 256th, and leaves 44 for the next round.
        text.erase(0, OffsetOfCharacter(text, CharacterCount(text.substr(0, cut)) + 1));
    }
    if (type == 1) {
        // In the single folder the query names the file: "host/get?id=7" is stored under the name
        // made from "id=7", and "host/a/1.jpg" as "1.jpg". Only the text after the last separator
        // is looked at here.
        const size_t question = text.find('?');
        if (question != std::string::npos) text.erase(0, question + 1);
    }
    const std::string last = text.empty() ? std::string() : SafeName(text);
    // A URL that ends in a separator, or whose last part has no usable characters, names no file.
    if (last.empty()) return kNoFileName;
    if (CharacterCount(last) <= kMaxNameLength) {
        components.push_back(Untranslatable(last));
    } else {
        // Unlike the folder loop above, this drops no character: a name of 300 characters becomes
        // a folder of 255 and a file name of 45. The name is not empty, so each round moves
        // forward by at least one byte.
        for (size_t at = 0; at < last.size();) {
            const size_t next = at + OffsetOfCharacter(last.substr(at), kMaxNameLength);
            components.push_back(Untranslatable(last.substr(at, next - at)));
            at = next;
        }
    }
    if (type == 1 && field && !components.empty()) {
        // Added last because it goes in front of everything else. A field whose name gives nothing
        // usable has its file directly in the image folder.
        const std::string folder = SafeName(field->GetName().GetUTF8String());
        if (!folder.empty()) components.insert(components.begin(), Untranslatable(folder));
    }
    // A secret of the request never names a file.
    std::erase_if(components, [](const PMString& c) { return c.GetUTF8String().rfind("requestSecret=", 0) == 0; });
    if (components.empty()) return kNoFileName;
    WithCacheLog([&](ITBDebugUtils* log) {
        log->SuperLog("TBImageURLCaching::SplitURLIntoPathComponents ");
        for (size_t i = 0; i < components.size(); ++i)
            log->SuperLog("TBImageURLCaching::SplitURLIntoPathComponents %s%s", i ? "," : "",
                          Shown(components[i]).c_str());
        log->SuperLog("\r\n");
    });
    return 0;
}

int32 TBImageURLCaching::BuildFolderStructureForImageStorage(const PMString& baseFolder, const ITBField* field,
                                                             const PMString& url, IDFile& out)
{
    const IDFile base = FolderOf(baseFolder);
    // Callers that ignore the error find the base folder here, not a stale value.
    out = base;
    std::vector<PMString> components;
    // Splitting comes before any folder is created, so a URL that names no file leaves nothing on
    // the disk.
    if (const int32 error = SplitURLIntoPathComponents(field, url, components)) return error;
    if (!base.HasPath()) return kCannotCreateFolder;
    std::error_code failed;
    std::filesystem::create_directories(base.GetPath(), failed);
    if (failed) return kCannotCreateFolder;
    if (components.empty()) return kNoComponents;
    std::filesystem::path path = base.GetPath();
    for (size_t i = 0; i < components.size(); ++i) {
        path /= components[i].GetUTF8String();
        // The last component is the file itself, which the download creates, so no folder may take
        // its name.
        if (i + 1 == components.size()) break;
        std::filesystem::create_directory(path, failed);
        // A folder that already exists is no error. The second test refuses a plain file that
        // occupies the name of a folder.
        if (failed || !std::filesystem::is_directory(path)) return kCannotCreateFolder;
    }
    out = IDFile(path);
    return 0;
}

IDFile TBImageURLCaching::GetCachePathFromURL(ITBProject* project, const ITBField* field, const PMString& url) const
{
    // Creates nothing, unlike BuildFolderStructureForImageStorage. A result without a path means
    // that there is no project, no image folder or no file name in the URL.
    if (!project) return IDFile();
    const IDFile base = FolderOf(project->GetImageFolderLocation());
    if (!base.HasPath()) return IDFile();
    PMString address = url;
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    // A data provider may replace its own address first; the cache path then follows the
    // translated one.
    if (provider && provider->HandlesURL(url, const_cast<ITBField*>(field))) address = provider->TranslateURL(url);
    std::vector<PMString> components;
    if (SplitURLIntoPathComponents(field, address, components) != 0) return IDFile();
    std::filesystem::path path = base.GetPath();
    for (const PMString& component : components) path /= component.GetUTF8String();
    return IDFile(path);
}

PMString TBImageURLCaching::GetStringToEvaluateFromField(ITBProject* project, ITBRecord* record,
                                                         ITBField* field) const
{
    // The field must not be null here; GetURLFromField checks that before it calls.
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    PMString answer = field->GetFormattedContent();
    if (definition && record && !definition->GetPictureOptions().GetImagePath().IsEmpty()) {
        // Without the command language the path names nothing: no answer is better than the
        // field's own content standing for a path it does not give.
        Utils<ITBCommandLanguage> language;
        const std::unique_ptr<ITBEmbeddedCommandParser> parser(
            language ? language->NewParser(project, definition->GetName(), 0) : nullptr);
        // Stays empty when there is no parser, and the empty text then replaces the field's
        // content below.
        PMString result;
        PMString error;
        if (parser)
            parser->ParseAndExecuteRecordOnlyCommands(project, record, definition->GetPictureOptions().GetImagePath(),
                                                      result, &error);
        answer = result;
    }
    WithCacheLog([&](ITBDebugUtils* log) {
        log->SuperLog("TBImageURLCaching::GetStringToEvaluateFromField pRecord='%s', pField='%s', rv='%s'\r\n",
                      record ? record->GetUniqueIdentifier().GetUTF8String().c_str() : "nil",
                      definition ? definition->GetName().GetUTF8String().c_str() : "",
                      Shown(answer).c_str());
    });
    return answer;
}

PMString TBImageURLCaching::GetURLFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                                           const PMString* image) const
{
    if (!field) return PMString();
    // The image path's commands read the field: it shows the one image while they run.
    TBRefCountedPtr<ITBField> saved(new TBField(), kTrue);
    // Copies the field into the spare one. Content is changed next and put back after the
    // evaluation.
    field->Clone(saved.get());
    // Without a given image, the one selected in the field's content is used.
    field->SetFormattedContent(image ? *image : TBStringUtils::GetSelectedImage(field->GetFormattedContent()));
    const PMString answer = GetStringToEvaluateFromField(project, record, field);
    // Must run on each way out: a return added above it would leave the field showing a single
    // image in place of its whole list.
    saved->Clone(field);
    return answer;
}

std::vector<PMString> TBImageURLCaching::GetURLsFromField(ITBProject* project, ITBRecord* record,
                                                          ITBField* field) const
{
    std::vector<PMString> urls;
    PMString selected;
    // The list is taken before the loop, because each evaluation changes the field's content for a
    // while.
    const TBStringUtils::StringList images = TBStringUtils::GetImageList(field->GetFormattedContent(), selected);
    // An empty field is still evaluated once, since its definition's image path can give a URL
    // without any content of the field.
    if (field->GetFormattedContent().IsEmpty()) urls.push_back(GetURLFromField(project, record, field, nullptr));
    for (const PMString& image : images) urls.push_back(GetURLFromField(project, record, field, &image));
    return urls;
}

PMString TBImageURLCaching::GetLocalNameFromField(ITBProject* project, ITBRecord* record, ITBField* field,
                                                  const PMString* image) const
{
    const PMString url = GetURLFromField(project, record, field, image);
    PMString hint;
    // With a hint the local name is the hint alone, otherwise the whole URL.
    return FindLocalStorageLocationHint(url, nullptr, nullptr, nullptr, &hint) ? hint : url;
}

// ---- Sessions ---------------------------------------------------------------------------

void TBImageURLCaching::BeginSession()
{
    // Clears what a session without an EndSession may have left behind.
    delete fLogFile;
    fLogFile = nullptr;
    fSessionFailureCount = 0;
    fSessionDownloadSuccessCount = 0;
    fLists.clear();
    // Read once per session, so the error log and the closing message follow the same answer even
    // if the level changes meanwhile.
    fInteractive = IsInteractive();
}

bool16 TBImageURLCaching::SuppressImageDownload(ITBProject* project)
{
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    // A project without these settings may download.
    return settings && settings->GetPreventDownload() ? kTrue : kFalse;
}

bool16 TBImageURLCaching::ShouldDownloadURLBasedImageContent(ITBProject* project)
{
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    // Without settings the answer is no, so the latest version is not asked for by default.
    return settings && settings->GetAlwaysDownloadLatest() ? kTrue : kFalse;
}

bool16 TBImageURLCaching::IsImageCached(const IDFile& file)
{
    const AFile cached(file);
    // A zero-length file counts as missing and is therefore fetched again.
    return cached.Exists() && cached.GetSize() > 0 ? kTrue : kFalse;
}

void TBImageURLCaching::AddURL(ITBProject* project, const PMString& url, ITBField* field, IDFile* cacheFile)
{
    TBURLRequest request(TBURLRequest::kDownload);
    // A URL that gives no valid request is passed over in silence, and the caller's cache file
    // stays untouched.
    if (!request.Initialise(project, url, field)) return;
    // Set before the look-up for duplicates, so the caller learns the path even when the list
    // already holds that file.
    if (cacheFile) *cacheFile = request.fLocalFile;
    for (TBImageURLCacheProjectURLList& list : fLists) {
        if (list.GetProject() != project) continue;
        list.AddURLIfNotExists(request);
        return;
    }
    // The first URL of a project opens its list; later ones find it in the loop above.
    fLists.emplace_back(project);
    fLists.back().AddURLIfNotExists(request);
}

TBImageURLCacheProjectURLList TBImageURLCaching::BuildProjectList(ITBProject* project) const
{
    // Works on a list of its own and leaves the session's lists alone, so clean-up can use it
    // outside a session.
    TBImageURLCacheProjectURLList list(project);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions) return list;
    // The URL fields are found once from the definitions, rather than again for each record.
    std::vector<int16> indexes;
    // Runs from the last definition to the first. When two fields of a record give the same cache
    // file, the request of the later field is therefore the one kept.
    for (int32 i = definitions->Length() - 1; i >= 0; --i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->GetPictureOptions().GetLocationType() == TBPictureOptions::kLocationURL)
            indexes.push_back(static_cast<int16>(i));
    }
    // Stops at once when the project has no URL image fields.
    for (int32 r = 0; r < records->Length() && !indexes.empty(); ++r) {
        ITBRecord* record = records->GetAt(r);
        if (!record) continue;
        for (int16 index : indexes) {
            ITBField* field = record->GetFieldByIndex(index);
            if (!field) continue;
            for (const PMString& url : GetURLsFromField(project, record, field)) {
                TBURLRequest request(TBURLRequest::kDownload);
                if (request.Initialise(project, url, field)) list.AddURLIfNotExists(request);
            }
        }
    }
    return list;
}

int32 TBImageURLCaching::BuildListOfUniqueImageURLs(ITBProject* project)
{
    // The return value is the number of project lists, not of URLs. A null project only asks for
    // that number.
    if (!project) return static_cast<int32>(fLists.size());
    TBImageURLCacheProjectURLList list = BuildProjectList(project);
    // A project without any URL to fetch adds no list and does not raise the count.
    if (!list.GetUniqueURLList().empty()) fLists.push_back(list);
    return static_cast<int32>(fLists.size());
}

int32 TBImageURLCaching::BuildListOfUniqueImageURLs(ITBProductGroupWrapper* wrapper, ITBProject* project)
{
    if (!wrapper) return static_cast<int32>(fLists.size());
    // Only these two types have their own fields read; children are visited for every type.
    if (wrapper->GetType() == 0 || wrapper->GetType() == 3) {
        for (int32 i = 0; i < wrapper->GetNumberOfFields(); ++i) {
            ITBField* field = wrapper->GetFieldByIndex(static_cast<uint32>(i));
            if (!field || !HasURLBasedContent(field)) continue;
            // The fields of one wrapper can belong to several projects. Each URL goes to the list
            // of its field's project, and the given project only fills in when there is none.
            ITBProject* owner = wrapper->GetProjectForFieldByIndex(static_cast<uint32>(i));
            if (!owner) owner = project;
            ITBRecord* record = wrapper->GetRecordForFieldByIndex(static_cast<uint32>(i));
            for (const PMString& url : GetURLsFromField(owner, record, field)) AddURL(owner, url, field, nullptr);
        }
    }
    // Recurses through the whole tree. A missing child returns at the null test above.
    for (int32 i = 0; i < wrapper->Length(); ++i)
        BuildListOfUniqueImageURLs(wrapper->GetByIndex(static_cast<uint32>(i)), project);
    return static_cast<int32>(fLists.size());
}

int32 TBImageURLCaching::DownloadImages(bool16 checkMetadata) const
{
    // These are copies: the kinds and statuses set during the transfer do not reach the session's
    // lists.
    K2Vector<TBURLRequest> requests;
    for (const TBImageURLCacheProjectURLList& list : fLists) {
        // A project that prevents downloads keeps its list but contributes no request.
        if (SuppressImageDownload(list.GetProject())) continue;
        requests.insert(requests.end(), list.GetUniqueURLList().begin(), list.GetUniqueURLList().end());
    }
    return Download(requests, checkMetadata);
}

int32 TBImageURLCaching::Download(K2Vector<TBURLRequest>& requests, bool16 checkMetadata) const
{
    Utils<ITBURLAccess> access;
    // Failures do not show in the return value, which is 2 only for a cancelled check. They are
    // found in the session's counts.
    if (!access) return 0;
    // The number of tasks matches the DoTask calls below: two with the metadata check, one
    // without.
    TaskProgressBar bar(PMString("0x53500kTBDownloadingImagesKey"), checkMetadata ? 2 : 1, kFalse, kTrue);
    if (checkMetadata) {
        bar.DoTask(PMString("0x53500kTBDownloadingImageMetaDataKey"));
        bool anyCheck = false;
        for (TBURLRequest& request : requests) {
            const bool cached = IsImageCached(request.fLocalFile);
            // Only images already cached are worth a check. Missing ones are fetched in any case,
            // and provider URLs skip the check and are fetched again.
            request.fKind = request.fProviderURL || !cached ? TBURLRequest::kSkip : TBURLRequest::kCheckOnly;
            anyCheck = anyCheck || request.fKind == TBURLRequest::kCheckOnly;
        }
        // Cancelling here ends the call before any image is transferred or counted.
        if (anyCheck && access->HTTPGetToFileMulti(requests) == ITBURLAccess::kCancelled) return 2;
        K2Vector<TBURLRequest> remaining;
        for (TBURLRequest& request : requests) {
            if (request.fKind == TBURLRequest::kCheckOnly && request.fStatus == 0) {
                const AFile local(request.fLocalFile);
                IDTime localTime;
                local.GetAttribute(AFile::kModificationTime, localTime);
                const bool sameSize = request.fContentLength == local.GetSize();
                // With a server time both time and size must match; without one the size decides.
                // A cached file of 2048 bytes against a reported 2048 is current when no time is
                // given, but is fetched again when the times differ, even if the local one is
                // newer.
                const bool upToDate = request.fModificationTime.IsValid()
                                          ? request.fModificationTime == localTime && sameSize
                                          : sameSize;
                if (upToDate) continue;
            }
            // A failed check keeps its status: the transfer passes it over and it is
            // reported; the cached image stays as it was.
            request.fKind = TBURLRequest::kDownload;
            // Requests found current are not carried over, so they are neither transferred nor
            // counted.
            remaining.push_back(request);
        }
        requests.swap(remaining);
    } else {
        // Without the check, a cached file that is not empty is enough, whatever its age.
        std::erase_if(requests, [](const TBURLRequest& request) { return IsImageCached(request.fLocalFile); });
    }
    if (requests.empty()) return 0;

    bar.DoTask(PMString("0x53500kTBDownloadingImagesKey"));
    const int32 result = access->HTTPGetToFileMulti(requests);
    // Comes before the early return and the error handling, so files that arrived are noted even
    // when others failed. A file left out of the manifest would never be cleaned up.
    RecordDownloads(requests);
    for (const TBURLRequest& request : requests)
        if (request.fStatus == 0) ++fSessionDownloadSuccessCount;
    // Status 2 counts as neither success nor failure, here and in the loop below.
    if (result == 0 && std::none_of(requests.begin(), requests.end(),
                                    [](const TBURLRequest& r) { return r.fStatus != 0 && r.fStatus != 2; }))
        return 0;
    Utils<ITBClassFactory> factory;
    for (const TBURLRequest& request : requests) {
        if (request.fStatus == 0 || request.fStatus == 2) continue;
        // Counted even when nobody is to be asked, so that HasSessionErrors works in silent
        // sessions; only the log is left out there.
        ++fSessionFailureCount;
        if (!fInteractive) continue;
        // One log serves all Download calls of the session, so it is created only for the first
        // failure.
        if (!fLogFile) {
            if (!factory) throw TBError(__FILE__, __LINE__);
            fLogFile = factory->NewLogFile(PMString("0x53500kTBDownloadErrorsLogFileTitleKey"));
        }
        // Opens the entry to which the following fields are appended, so it must come first.
        fLogFile->NewEntry(nullptr);
        const auto add = [](const char* key, const std::string& value) {
            fLogFile->AppendToEntry(Untranslatable(key), Untranslatable(value));
        };
        add("Data Source", request.fProject ? request.fProject->GetProjectName().GetUTF8String() : "nil");
        add("Field", request.fField ? request.fField->GetName().GetUTF8String() : "nil");
        add("URL", Shown(request.fURL));
        add("path", request.fLocalFile.GetPath().string());
        add("error code", std::to_string(request.fStatus));
        add("error info", request.fErrorText.GetUTF8String());
    }
    return 0;
}

void TBImageURLCaching::EndSession(bool16 showSummary, bool16 askOnErrors)
{
    if (fInteractive && (showSummary || askOnErrors)) {
        // With 5 downloads and 2 failures, the message has a line for the 5 and a second line for
        // the 2.
        PMString message = fSessionDownloadSuccessCount == 0
                               ? TranslatedWithCount("0x53500kTBNoImagesDownloadedKey", 0)
                               : TranslatedWithCount("0x53500kTBSuccessfullyDownloadedKey", fSessionDownloadSuccessCount);
        if (fSessionFailureCount > 0) {
            message.Append("\n");
            message.Append(TranslatedWithCount("0x53500kTBSomeErrorsOccurredDuringDownloadKey", fSessionFailureCount));
        }
        // The question takes the place of the plain summary. With no failures and no summary
        // wanted, nothing is shown.
        if (askOnErrors && fSessionFailureCount > 0) {
            const int16 answer = CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1,
                                                    CAlert::kErrorIcon);
            // The browser opens only when "Yes" was chosen and the report was really written.
            if (answer == 1 && fLogFile && fLogFile->WriteToWorkspaceReportsFolder(Untranslatable("errors.xml")))
                fLogFile->OpenInBrowser();
        } else if (showSummary) {
            CAlert::InformationAlert(message);
        }
    }
    // Done for silent sessions too. The counts stay, so the result can still be asked for
    // afterwards.
    delete fLogFile;
    fLogFile = nullptr;
    fLists.clear();
}

// ---- Clean-up ---------------------------------------------------------------------------

std::vector<std::string> TBImageURLCaching::ReadManifest(const IDFile& imageFolder)
{
    std::vector<std::string> entries;
    // A folder without a manifest gives no entries, so clean-up deletes nothing there.
    std::ifstream in(ManifestPath(imageFolder));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) entries.push_back(line);
    return entries;
}

void TBImageURLCaching::DeleteUnusedImages(ITBProject* project)
{
    if (!project) return;
    const IDFile folder = FolderOf(project->GetImageFolderLocation());
    if (!folder.HasPath() || !AFile(folder).IsDirectory()) return;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    bool anyURLField = false;
    for (int32 i = 0; definitions && i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        anyURLField = anyURLField ||
                      (definition && definition->GetPictureOptions().GetLocationType() == TBPictureOptions::kLocationURL);
    }
    // Without URL image fields every image in the folder belongs to someone else.
    if (!anyURLField) return;

    // Paths are held in the form used by the manifest, relative to the image folder and with "/"
    // between names. Any other form would make files still in use look unused.
    std::set<std::string> keep;
    // Built afresh from all records, not from the session's lists, which may cover only some of
    // them.
    const TBImageURLCacheProjectURLList list = BuildProjectList(project);
    const std::filesystem::path base = folder.GetPath().lexically_normal();
    for (const TBURLRequest& request : list.GetUniqueURLList())
        keep.insert(request.fLocalFile.GetPath().lexically_normal().lexically_relative(base).generic_string());

    // Only what the cache downloaded is its to delete; files put there by hand or by
    // folder-based image fields stay.
    std::vector<std::string> left;
    std::error_code unresolved;
    // Needed to compare real locations later. If the image folder cannot be resolved, nothing is
    // deleted and the manifest stays unchanged.
    const std::filesystem::path realBase = std::filesystem::canonical(base, unresolved);
    if (unresolved) return;
    for (const std::string& entry : ReadManifest(folder)) {
        // Normalised like the paths to keep, so "a/../b.jpg" is looked up as "b.jpg".
        const std::filesystem::path relative = std::filesystem::path(entry).lexically_normal();
        // The manifest is a plain file that may hold anything, so an entry that leads out of the
        // image folder is passed over and not written back.
        if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") continue;
        if (keep.count(relative.generic_string())) {
            // Only files still in use are carried over to the new manifest.
            left.push_back(entry);
            continue;
        }
        // A linked folder on the way would lead the deletion out of the image folder: only
        // a file whose folder really lies inside it is deleted.
        if (!IsReallyInside(realBase, (base / relative).parent_path())) continue;
        std::error_code ignored;
        std::filesystem::remove(base / relative, ignored);
        // Folders the deletion left empty go too, up to the image folder.
        for (std::filesystem::path parent = (base / relative).parent_path(); parent != base && parent.has_relative_path();
             parent = parent.parent_path()) {
            // After "a/b/1.jpg" is deleted, "a/b" goes if empty, then "a". The first folder with
            // other content, or one that cannot be read, ends the climb.
            if (!std::filesystem::is_empty(parent, ignored) || ignored) break;
            std::filesystem::remove(parent, ignored);
        }
    }
    // Written even when no entry is left, so that a later clean-up does not go through deleted
    // files again.
    WriteManifest(folder, left);
}

REGISTER_IMPLEMENTATION(TBImageURLCaching, kTBImageURLCachingImpl)
