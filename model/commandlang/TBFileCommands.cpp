#include "TBFileCommands.h"

#include "TBDataPathRule.h"
#include "TBStringUtils.h"
#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBOutsideDataState.h"

#include "TBPictureOptions.h"
#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRegExUtils.h"
#include "ITBURLAccess.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Record data can name any file: what one field may pull in whole is bounded.
constexpr std::uintmax_t kLoadFileMaxBytes = 64u * 1024u * 1024u;

IDFile FileFromCommandText(const PMString& text)
{
    if (text.IsEmpty()) return IDFile();
    return IDFile(std::filesystem::path(text.GetUTF8String()));
}

// UTF-16 after a byte-order mark, else UTF-8, else each byte as its 8-bit character.
PMString DecodeLoadedFile(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    if (bytes.size() >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        const bool little = data[0] == 0xFF;
        std::u16string units;
        const size_t count = (bytes.size() - 2) / 2;
        units.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const uchar first = data[2 + 2 * i];
            const uchar second = data[3 + 2 * i];
            units.push_back(static_cast<char16_t>(little ? (second << 8) | first : (first << 8) | second));
        }
        return PMString(std::u16string_view(units));
    }
    if (bytes.empty()) return PMString();
    std::unique_ptr<PMString> text(TBStringUtils::ConvertUTF8ToPMString(data, bytes.size()));
    if (text) return *text;
    std::u16string units(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<char16_t>(data[i]);
    return PMString(std::u16string_view(units));
}

// A regular file that record data may name, open for reading.
class LoadFileHandle {
public:
    LoadFileHandle() = default;
    ~LoadFileHandle()
    {
        if (fDescriptor >= 0) ::close(fDescriptor);
    }
    LoadFileHandle(const LoadFileHandle&) = delete;
    LoadFileHandle& operator=(const LoadFileHandle&) = delete;

    // Opens `candidate` when it is a regular file the data path rule lets record data name;
    // `refused` tells a file the rule kept out.
    bool Open(TBOutsideDataState& state, const IDFile& candidate, bool& refused)
    {
        Close();
        fDescriptor = state.OpenDataFile(candidate, refused, fSize);
        return fDescriptor >= 0;
    }

    bool IsOpen() const { return fDescriptor >= 0; }

    // The whole file, or false when it cannot be read completely or is over the cap.
    bool ReadWhole(std::string& bytes)
    {
        if (fDescriptor < 0 || fSize > kLoadFileMaxBytes) return false;
        bytes.resize(static_cast<size_t>(fSize));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fDescriptor, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

private:
    void Close()
    {
        if (fDescriptor >= 0) ::close(fDescriptor);
        fDescriptor = -1;
    }

    int fDescriptor = -1;
    std::uintmax_t fSize = 0;
};

void HandleLOADFILE(const TBCommandCall& call)
{
    ITBProject* project = call.fParser.GetProject();
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (!project || !provider) {
        call.SetResult(PMString());
        return;
    }
    // The path as given, then as a name beside the data source's file: the first regular
    // file there that record data may name.
    const PMString& path = call.Param(0);
    TBOutsideDataState& state = call.fParser.GetOutsideData();
    LoadFileHandle file;
    bool refused = false;
    if (!file.Open(state, FileFromCommandText(path), refused) && !path.IsEmpty() && !TBDataPathRule::ClimbsOut(path) &&
        !state.GetDataFileFolder().empty())
        file.Open(state, IDFile(state.GetDataFileFolder() / std::filesystem::path(path.GetUTF8String())), refused);
    if (!file.IsOpen()) {
        if (refused) TBDataPathRule::LogRefusal("LOADFILE", path);
        PMString missing(Untranslatable("FILE NOT FOUND :"));
        missing.Append(path);
        call.SetResult(Untranslatable(missing));
        return;
    }
    std::string bytes;
    if (!file.ReadWhole(bytes)) {
        call.SetResult(PMString());
        return;
    }
    call.SetResult(Untranslatable(DecodeLoadedFile(bytes)));
}

void HandleFILESIZE(const TBCommandCall& call)
{
    const IDFile file = FileFromCommandText(call.Param(0));
    int64 size = file.IsEmpty() ? -1 : AFile(file).GetSize();
    // A file the data may not name is answered as one that is not there.
    if (size >= 0 && !call.fParser.GetOutsideData().MayReadDataFile(file)) {
        TBDataPathRule::LogRefusal("FILESIZE", call.Param(0));
        size = -1;
    }
    if (size < 0) {
        call.SetResult(Untranslatable("-1"));
        return;
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(size));
    call.SetResult(Untranslatable(digits));
}

void HandleDOESFILEEXIST(const TBCommandCall& call)
{
    Utils<ITBUtils> utils;
    bool any = false;
    for (int32 i = 0; i < call.Count(); ++i) {
        const PMString& path = call.Param(i);
        if (path.IsEmpty()) continue;
        any = true;
        IDFile file;
        if (utils) utils->PMStringToIDFile(path, file);
        if (file.IsEmpty() || !AFile(file).Exists()) {
            call.SetResult(kTBFalse);
            return;
        }
        if (!call.fParser.GetOutsideData().MayReadDataFile(file)) {
            TBDataPathRule::LogRefusal("DOESFILEEXIST", path);
            call.SetResult(kTBFalse);
            return;
        }
    }
    call.SetResult(any ? kTBTrue : kTBFalse);
}

// An expression without regular-expression syntax is searched as plain text.
bool IsPlainFolderSearchText(const PMString& upper)
{
    for (const char16_t unit : upper.Units())
        if (std::u16string_view(u"\\^$.|?*+()[]{}").find(unit) != std::u16string_view::npos) return false;
    return true;
}

// Whether the expression (upper-cased) finds a match in the name (upper-cased).
class FolderSearchMatcher {
public:
    explicit FolderSearchMatcher(const PMString& expression) : fExpression(expression)
    {
        fExpression.ToUpper();
        fPlain = IsPlainFolderSearchText(fExpression);
        if (!fPlain) fCompiled = fRegex && fRegex->Compile(fExpression);
    }
    bool Compiled() const { return fPlain || fCompiled; }
    bool Matches(const PMString& upperName)
    {
        if (fPlain) return upperName.Units().find(fExpression.Units()) != std::u16string::npos;
        return fRegex->Match(upperName) != kFalse;
    }

private:
    PMString fExpression;
    bool fPlain = false;
    bool fCompiled = false;
    Utils<ITBRegExUtils> fRegex;
};

// The folder of an empty folder parameter: the image folder of the field being computed,
// as stored.
PMString ImageFolderOfComputedField(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    ITBField* field = parser.GetFieldByName(parser.GetProject(), call.fRecord, parser.GetFieldName());
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition ? definition->GetPictureOptions().GetImagePath() : PMString();
}

void SearchFolder(const TBCommandCall& call, bool recursive)
{
    if (call.fParser.IsCollectingDependencies()) {
        call.SetResult(PMString());
        return;
    }
    bool anyExpression = false;
    for (int32 i = 1; i < call.Count() && !anyExpression; ++i) anyExpression = !call.Param(i).IsEmpty();
    if (!anyExpression) {
        call.SetResult(PMString());
        return;
    }
    // The computed field's image folder is the user's setting, so the data may list it too.
    const PMString imageFolder = ImageFolderOfComputedField(call);
    const PMString folder = call.Param(0).IsEmpty() ? imageFolder : call.Param(0);
    TBOutsideDataState& state = call.fParser.GetOutsideData();
    IDFile folderFile;
    bool refused = false;
    if (folder.IsEmpty() || !FileUtils::PMStringToIDFile(folder, folderFile) ||
        !state.MayListDataFolder(folderFile, imageFolder, refused)) {
        if (refused) TBDataPathRule::LogRefusal(recursive ? "FOLDERDEEPSEARCH" : "FOLDERSEARCH", folder);
        call.SetResult(PMString());
        return;
    }
    const TBOutsideDataState::FolderListing& listing = state.GetFolderListing(folder, recursive);

    PMString last = call.Param(call.Count() - 1);
    last.ToUpper();
    const bool allMatches = last == PMString("TRUE");
    const int32 expressionEnd = allMatches ? call.Count() - 1 : call.Count();
    PMString result;
    bool first = true;
    for (int32 i = 1; i < expressionEnd; ++i) {
        if (call.Param(i).IsEmpty()) continue;
        FolderSearchMatcher matcher(call.Param(i));
        if (!matcher.Compiled()) continue;
        for (size_t k = 0; k < listing.fEntries.size(); ++k) {
            if (!matcher.Matches(listing.fUpperNames[k])) continue;
            if (!allMatches) {
                call.SetResult(listing.fEntries[k]);
                return;
            }
            if (!first) result.Append(PMString(u"\r"));
            result.Append(listing.fEntries[k]);
            first = false;
        }
    }
    call.SetResult(result);
}

void HandleFOLDERSEARCH(const TBCommandCall& call)
{
    SearchFolder(call, false);
}

void HandleFOLDERDEEPSEARCH(const TBCommandCall& call)
{
    SearchFolder(call, true);
}

void HandleURLSTR(const TBCommandCall& call)
{
    Utils<ITBURLAccess> access;
    if (!access) {
        call.SetResult(PMString());
        return;
    }
    TBURLConnectionSettings settings;
    const bool withCredentials = call.Count() >= 2;
    if (withCredentials) {
        settings.fUseHTTPAuthentication = kTrue;
        settings.fHTTPUserNamePassword = call.Param(1);
    }
    char* data = nullptr;
    int32 length = 0;
    PMString error;
    const int32 status =
        access->HTTPGetToMemory(call.Param(0), &data, &length, &error, withCredentials ? &settings : nullptr);
    const std::unique_ptr<char, decltype(&std::free)> body(data, &std::free);
    if (status != ITBURLAccess::kSuccess) {
        call.SetResult(status == ITBURLAccess::kCancelled ? PMString() : Untranslatable(error));
        return;
    }
    // An error page is no content: the status is named instead of its body being taken.
    const int32 http = access->GetLastHTTPErrorCode();
    if (http != 0 && (http < 200 || http > 299)) {
        PMString failure(Untranslatable("HTTP error "));
        failure.AppendNumber(http);
        call.SetResult(Untranslatable(failure));
        return;
    }
    if (!body || length <= 0) {
        call.SetResult(PMString());
        return;
    }
    std::unique_ptr<PMString> text(
        TBStringUtils::ConvertUTF8ToPMString(reinterpret_cast<const uchar*>(body.get()), static_cast<size_t>(length)));
    call.SetResult(text ? Untranslatable(*text) : Untranslatable("Error converting from UTF-8"));
}

// A self-test of the developers that only ever wrote to the log: it does its work only when
// there is a log to read, and stores nothing either way.
void HandleDEBUG(const TBCommandCall&)
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogNormal, "Testing binary search\r\n");
    constexpr int32 kCount = 10000;
    for (int32 k = 0; k < kCount; ++k) {
        for (int32 j = 0; j < k; ++j) {
            int32 low = 0;
            int32 high = k;
            bool found = false;
            while (low <= high) {
                const int32 middle = low + (high - low) / 2;
                if (middle == j) {
                    found = true;
                    break;
                }
                if (middle < j) {
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
            if (!found)
                log->SuperLog(ITBDebugUtils::kLogNormal, "*** Couldn't find %ld - length: %ld\r\n",
                              static_cast<long>(j), static_cast<long>(k + 1));
        }
    }
    log->SuperLog(ITBDebugUtils::kLogNormal, "Testing binary search ENDS\r\n");
}

}  // namespace

void TBFileCommands::Register(TBCommandHandler* table)
{
    table[91] = &HandleURLSTR;
    table[94] = &HandleLOADFILE;
    table[105] = &HandleDEBUG;
    table[124] = &HandleFOLDERSEARCH;
    table[138] = &HandleFOLDERDEEPSEARCH;
    table[143] = &HandleFILESIZE;
    table[160] = &HandleDOESFILEEXIST;
}
