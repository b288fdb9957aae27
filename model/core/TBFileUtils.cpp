#include "TBFileUtils.h"

#include "ConvertUTF.h"
#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"
#include "base/AFile.h"
#include "base/CoreFileUtils.h"
#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/FolderIterator.h"
#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "base/URI.h"
#include "base/UnicodeNormalization.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/ExternalApplications.h"
#include "user/SDKFileSaveChooser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

REGISTER_IMPLEMENTATION(TBFileUtils, kTBFileUtilsImpl)

namespace {

constexpr const char* kDefaultWorkspaceFolderName = "Tabrova Workspace";
constexpr const char* kPreferencesFolderName = "Norvane Software";
// One spelling is written; reading finds the file in any letter case, so a workspace that
// holds "suppressedUI.xml" keeps working.
constexpr const char* kSuppressedUIFileName = "SuppressedUI.xml";

const char* TrueOrFalse(bool16 value)
{
    return value ? "kTrue" : "kFalse";
}

// Writes to the debug log when it is on; the arguments are built only then.
template <class... Args>
void Log(const char* format, Args... args)
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    // A text without arguments is written as it stands, never read as a format.
    if constexpr (sizeof...(Args) == 0)
        log->SuperLog("%s", format);
    else
        log->SuperLog(format, args...);
}

void LogFileAttributes(const IDFile& file)
{
    // Asked of every picture of every card: without a log to write to, the file is not
    // looked at twice more for nothing.
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    AFile afile(file);
    Log("idFile.Exists() == '%s'\r\n", TrueOrFalse(afile.Exists()));
    Log("idFile.GetAttribute(AFile::kFile) == '%s'\r\n", TrueOrFalse(afile.GetAttribute(AFile::kFile)));
}

// A regular file is one that exists: one look at it answers both.
bool IsExistingFile(const IDFile& file)
{
    return AFile(file).GetAttribute(AFile::kFile);
}

// A folder in its own right, not a link to one: listings never follow links into folders,
// so a link that points above itself cannot make them endless.
bool IsRealFolder(const IDFile& file)
{
    AFile afile(file);
    return afile.IsDirectory() && !afile.GetAttribute(AFile::kLink);
}

// The folder a listing is asked for may be a link to one: the caller named it, and the
// listing still enters no link below it.
bool IsListableFolder(const IDFile& file)
{
    return AFile(file).IsDirectory();
}

PMString NormalizedNFC(const PMString& text)
{
    return Untranslatable(PMString(UnicodeNormalization::ToNFC(text.Units())));
}

// The entry's path relative to the folder it was listed from, in host form.
PMString RelativeName(const PMString& folderPath, const IDFile& entry)
{
    const PMString entryPath = FileUtils::SysFileToPMString(entry);
    // The root "Volume:" already ends in its separator.
    const bool endsInSeparator = !folderPath.IsEmpty() && folderPath[folderPath.CharCount() - 1] == u':';
    const int32 cut = folderPath.CharCount() + (endsInSeparator ? 0 : 1);
    return Untranslatable(entryPath.Substring(cut));
}

void SortCaseInsensitive(K2Vector<PMString>& names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const PMString& a, const PMString& b) { return CompareCaseInsensitive(a, b) != kFalse; });
}

// The utility service's inline encryption throws where its family is missing; the file
// utilities answer false instead.
template <class Operation>
bool16 WithUtils(Operation operation)
{
    Utils<ITBUtils> utils;
    if (!utils) return kFalse;
    try {
        return operation(*utils.get());
    } catch (const TBError&) {
        return kFalse;
    }
}

bool WriteAll(IPMStream* stream, const char* data, size_t length)
{
    if (!stream || stream->GetStreamState() != IPMStream::kStreamStateGood) return false;
    size_t written = 0;
    while (data && written < length) {
        const size_t chunk = std::min<size_t>(length - written, 1 << 30);
        const int32 count = stream->XferBytes(const_cast<char*>(data + written), static_cast<int32>(chunk));
        if (count != static_cast<int32>(chunk)) return false;
        written += chunk;
    }
    return stream->GetStreamState() != IPMStream::kStreamStateFailure;
}

// The bytes as strict UTF-8 (no surrogates, nothing past U+10FFFF, no sequence cut off at
// the end); false, `units` unspecified, when they are not. UTF-8 never takes more UTF-16
// units than it has bytes, so one conversion into that much room is the whole text.
bool DecodeUTF8(const std::vector<uint8>& bytes, std::u16string& units)
{
    units.assign(bytes.size(), u'\0');
    const UTF8* source = bytes.data();
    UTF16* const begin = reinterpret_cast<UTF16*>(units.data());
    UTF16* target = begin;
    if (ConvertUTF8toUTF16(&source, source + bytes.size(), &target, begin + units.size(), strictConversion) !=
        conversionOK)
        return false;
    units.resize(static_cast<size_t>(target - begin));
    return true;
}

}  // namespace

bool16 CompareCaseInsensitive(const PMString& a, const PMString& b)
{
    return a.Compare(kFalse, b) < 0 ? kTrue : kFalse;
}

bool16 CompareCaseInsensitiveIDFiles(const IDFile& a, const IDFile& b)
{
    return CompareCaseInsensitive(NormalizedNFC(FileUtils::SysFileToPMString(a)),
                                  NormalizedNFC(FileUtils::SysFileToPMString(b)));
}

TBFileUtils::TBFileUtils(IPMUnknown* boss) : CPMUnknown<ITBFileUtils>(boss) {}

void TBFileUtils::GetFileName(PMString& path)
{
    const int32 colon = path.LastIndexOfString(":");
    if (colon > 0) path.Remove(0, colon + 1);
}

bool16 TBFileUtils::MoveFolder(const PMString& from, const PMString& to)
{
    return TransferFolder(FolderTransfer::kMove, from, to, kFalse);
}

bool16 TBFileUtils::CopyFolder(const PMString& from, const PMString& to, bool16 overwrite)
{
    return TransferFolder(FolderTransfer::kCopy, from, to, overwrite);
}

bool16 TBFileUtils::TransferFolder(FolderTransfer transfer, const PMString& from, const PMString& to,
                                   bool16 overwrite) const
{
    const int32 colon = to.LastIndexOfString(":");
    if (colon < 0) return kFalse;
    const PMString parentPath = to.Substring(0, colon);
    const PMString newName = to.Substring(colon + 1);
    if (newName.IsEmpty()) return kFalse;

    std::unique_ptr<char[]> source = HFSToPosixPath(from);
    std::unique_ptr<char[]> parent = HFSToPosixPath(parentPath);
    if (!source || !parent) return kFalse;
    // In a host path a "/" inside a name stands for a ":" of the real name.
    std::string name = newName.GetUTF8String();
    std::replace(name.begin(), name.end(), '/', ':');

    const IDFile sourceFile{std::filesystem::path(source.get())};
    const IDFile parentFolder{std::filesystem::path(parent.get())};
    const ErrorCode result = transfer == FolderTransfer::kCopy
                                 ? CoreFileUtils::CopyObject(sourceFile, parentFolder, name, overwrite)
                                 : CoreFileUtils::MoveObject(sourceFile, parentFolder, name);
    return result == kSuccess ? kTrue : kFalse;
}

std::unique_ptr<char[]> TBFileUtils::HFSToPosixPath(const PMString& path) const
{
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file)) return nullptr;
    const std::string posix = file.GetPathString();
    auto result = std::make_unique<char[]>(posix.size() + 1);
    std::memcpy(result.get(), posix.c_str(), posix.size() + 1);
    return result;
}

int32 TBFileUtils::PMStringToSysFile(const PMString& path, IDFile& file) const
{
    IDFile converted;
    if (!FileUtils::PMStringToIDFile(path, converted)) return kFailure;
    file = converted;
    return kSuccess;
}

bool16 TBFileUtils::DeleteFolder(const IDFile& folder) const
{
    if (CoreFileUtils::DeleteDirectory(folder, kTrue) != kSuccess) return kFalse;
    // Only a folder that is really gone counts as deleted.
    return AFile(folder).Delete();
}

bool16 TBFileUtils::DeleteFolder(const PMString& path) const
{
    IDFile folder;
    if (!FileUtils::PMStringToIDFile(path, folder)) return kFalse;
    return DeleteFolder(folder);
}

bool16 TBFileUtils::DoesFileExist(const PMString& path, IDFile* file, bool16 tryAlternative)
{
    IDFile converted;
    FileUtils::PMStringToIDFile(path, converted);
    Log("TBFileUtils::DoesFileExist - '%s'\r\n", path.GetPlatformString().c_str());
    LogFileAttributes(converted);
    if (IsExistingFile(converted)) {
        if (file) *file = converted;
        return kTrue;
    }
    if (!tryAlternative) return kFalse;

    // The second reading takes what the host conversion does not: a "file:" URL.
    IDFile alternative;
    URI(path.GetUTF8String()).ToFile(alternative);
    // A plain path reads the same both ways: the file just looked for is not looked for again.
    if (alternative == converted) return kFalse;
    Log("Attempting APath/IDFile\r\n");
    LogFileAttributes(alternative);
    if (!IsExistingFile(alternative)) return kFalse;
    if (file) *file = alternative;
    return kTrue;
}

bool16 TBFileUtils::DoesFileExist(const IDFile& file)
{
    return IsExistingFile(file) ? kTrue : kFalse;
}

bool16 TBFileUtils::DoesFolderExist(const PMString& path)
{
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file)) return kFalse;
    return AFile(file).Exists();
}

void TBFileUtils::BuildPath(const PMString& name, PMString& path, bool16 addSeparator)
{
    if (path.IsEmpty() || !addSeparator) {
        path.Append(name);
        return;
    }
    const textchar separator = path[0] == u'/' ? u'/' : u':';
    const bool pathHasIt = path[path.CharCount() - 1] == separator;
    const bool nameHasIt = !name.IsEmpty() && name[0] == separator;
    if (!pathHasIt && !name.IsEmpty() && !nameHasIt) path.AppendW(separator);
    path.Append(name);
}

bool16 TBFileUtils::GetFileList(const IDFile& folder, K2Vector<PMString>& names, bool16 recursive)
{
    if (!IsListableFolder(folder)) return kFalse;
    const PMString folderPath = FileUtils::SysFileToPMString(folder);
    FolderIterator iterator(folder);
    IDFile entry;
    while (iterator.Next(entry)) {
        const PMString relative = RelativeName(folderPath, entry);
        if (!AFile(entry).IsDirectory()) {
            if (relative.IsEmpty() || relative[0] == u'.') continue;
            names.push_back(NormalizedNFC(relative));
            continue;
        }
        if (!recursive || !IsRealFolder(entry)) continue;
        K2Vector<PMString> inner;
        GetFileList(entry, inner, kTrue);
        for (const PMString& innerName : inner) {
            PMString joined = relative;
            BuildPath(innerName, joined);
            names.push_back(NormalizedNFC(joined));
        }
    }
    SortCaseInsensitive(names);
    return kTrue;
}

bool16 TBFileUtils::GetFileList(const IDFile& folder, K2Vector<IDFile>& files, bool16 recursive, bool16 sort)
{
    if (!IsListableFolder(folder)) return kFalse;
    FolderIterator iterator(folder);
    IDFile entry;
    while (iterator.Next(entry)) {
        AFile afile(entry);
        if (afile.IsDirectory()) {
            if (recursive && IsRealFolder(entry)) GetFileList(entry, files, kTrue, kTrue);
            continue;
        }
        if (!afile.GetAttribute(AFile::kInvisible)) files.push_back(entry);
    }
    if (sort) std::stable_sort(files.begin(), files.end(), [](const IDFile& a, const IDFile& b) {
        return CompareCaseInsensitiveIDFiles(a, b) != kFalse;
    });
    return kTrue;
}

bool16 TBFileUtils::GetFolderList(const IDFile& folder, K2Vector<PMString>& names, bool16 resolveAliases)
{
    if (!IsListableFolder(folder)) return kFalse;
    const PMString folderPath = FileUtils::SysFileToPMString(folder);
    FolderIterator iterator(folder);
    IDFile entry;
    while (iterator.Next(entry)) {
        IDFile tested = entry;
        IDFile target;
        if (resolveAliases && ResolveAlias(entry, target)) tested = target;
        if (!IsRealFolder(tested)) continue;
        names.push_back(NormalizedNFC(RelativeName(folderPath, entry)));
    }
    return kTrue;
}

bool16 TBFileUtils::GetFolderList(const IDFile& folder, K2Vector<IDFile>& folders)
{
    if (!IsListableFolder(folder)) return kFalse;
    FolderIterator iterator(folder);
    IDFile entry;
    while (iterator.Next(entry)) {
        if (IsRealFolder(entry)) folders.push_back(entry);
    }
    return kTrue;
}

PMString TBFileUtils::GetUserDocumentsFolder() const
{
    IDFile folder;
    if (!FileUtils::GetDocumentsFolder(folder)) return Untranslatable(PMString());
    return FileUtils::SysFileToPMString(folder);
}

bool16 TBFileUtils::GetDefaultWorkspaceFolderLocation(PMString& path)
{
    const PMString documents = GetUserDocumentsFolder();
    if (documents.IsEmpty()) return kFalse;
    path = documents;
    path.Append(":");
    path.Append(kDefaultWorkspaceFolderName);
    return kTrue;
}

bool16 TBFileUtils::GetDesktopFolder(PMString& path)
{
    IDFile folder;
    if (!FileUtils::GetDesktopFolder(folder)) return kFalse;
    path = FileUtils::SysFileToPMString(folder);
    return kTrue;
}

bool16 TBFileUtils::GetPreferenceFile(const PMString& name, IDFile& file)
{
    IDFile preferences;
    if (!FileUtils::GetUserPreferencesFolder(preferences)) return kFalse;
    PMString path = FileUtils::SysFileToPMString(preferences);
    path.Append(":");
    path.Append(kPreferencesFolderName);
    if (FileUtils::CreateFolderIfNeeded(path) != kSuccess) return kFalse;
    path.Append(":");
    path.Append(name);
    return FileUtils::PMStringToIDFile(path, file);
}

IDFile TBFileUtils::GetDefaultSuppressedUIFile() const
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    InterfacePtr<ITBProjectManager> projectManager(QuerySessionPreferences<ITBProjectManager>());
    if (!preferences || !projectManager) return IDFile();
    PMString path = preferences->GetProjectHome();
    path.Append(":");
    path.Append(kSuppressedUIFileName);
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file)) return IDFile();

    IDFile parent;
    if (!FileUtils::GetParentDirectory(file, parent)) return file;
    FolderIterator iterator(parent);
    IDFile entry;
    const PMString wanted(kSuppressedUIFileName);
    while (iterator.Next(entry)) {
        if (PMString(entry.GetFileNameString()).Compare(kFalse, wanted) == 0 && IsExistingFile(entry)) return entry;
    }
    return file;
}

void TBFileUtils::RevealFile(const PMString& path) const
{
    IDFile file;
    if (FileUtils::PMStringToIDFile(path, file) && AFile(file).Exists()) {
        ExternalApplications::ShowFile(path);
        return;
    }
    CAlert::ErrorAlert(PMString("0x53500kTBRevealFilePathNotFoundKey"));
}

void TBFileUtils::RevealFolder(const PMString& path) const
{
    IDFile folder;
    if (FileUtils::PMStringToIDFile(path, folder) && AFile(folder).Exists()) {
        ExternalApplications::ShowFile(path);
        return;
    }
    CAlert::ErrorAlert(PMString("0x53500kTBRevealFolderPathNotFoundKey"));
}

bool16 TBFileUtils::ResolveAlias(const IDFile& file, IDFile& target) const
{
    target = file;
    AFile afile(file);
    if (!afile.GetAttribute(AFile::kLink)) return kFalse;
    return afile.ResolveLink(target);
}

bool16 TBFileUtils::DeleteFile(const PMString& path) const
{
    IDFile file;
    if (PMStringToSysFile(path, file) != kSuccess) return kFalse;
    AFile afile(file);
    if (afile.IsDirectory() && !afile.GetAttribute(AFile::kLink)) return kFalse;
    return afile.Delete();
}

bool16 TBFileUtils::CreateFolderIfNeeded(const PMString& path, bool16 createParents)
{
    return FileUtils::CreateFolderIfNeeded(path, createParents) == kSuccess ? kTrue : kFalse;
}

bool16 TBFileUtils::CopyFile(const PMString& from, const PMString& to, bool overwrite)
{
    IDFile source;
    IDFile target;
    if (!FileUtils::PMStringToIDFile(from, source) || !FileUtils::PMStringToIDFile(to, target)) return kFalse;
    return CoreFileUtils::CopyFile(source, target, overwrite ? kTrue : kFalse) == kSuccess ? kTrue : kFalse;
}

bool16 TBFileUtils::DoSaveAsTextFileDialog(const PMString& defaultName, IDFile& file)
{
    SDKFileSaveChooser chooser;
    chooser.SetFilename(defaultName);
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return kFalse;
    file = chooser.GetIDFile();
    return file.HasPath();
}

bool16 TBFileUtils::WriteBufferToWorkspaceFolder(const char* name, const char* data, size_t length,
                                                 IDFile* file) const
{
    if (!name || !data || length == 0) return kFalse;
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return kFalse;
    IDFile target;
    if (!file || name[0] != '\0') {
        PMString path = preferences->GetProjectHome();
        path.Append(":");
        path.Append(name);
        // Without a workspace folder the path names no file: nothing is written.
        if (!FileUtils::PMStringToIDFile(path, target)) return kFalse;
    } else {
        target = *file;
    }
    if (!WriteFile(target, data, length)) return kFalse;
    if (file) *file = target;
    return kTrue;
}

bool16 TBFileUtils::WriteBufferToFile(IDFile& file, const char* data, size_t length) const
{
    return WriteBufferToWorkspaceFolder("", data, length, &file);
}

PMString TBFileUtils::MakeFilenameSafe(const PMString& name) const
{
    PMString safe = Untranslatable(PMString());
    for (textchar unit : name.Units()) {
        if (unit < 0x20) continue;
        if (unit == u':' || unit == u'/') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "%%%2x", static_cast<unsigned>(unit));
            safe.Append(escaped);
            continue;
        }
        safe.AppendW(unit);
    }
    // "." and ".." name the folder itself and its parent, never a file of their own.
    const bool onlyDots = std::all_of(safe.Units().begin(), safe.Units().end(), [](textchar c) { return c == u'.'; });
    if (onlyDots) safe.Clear();
    return safe;
}

bool16 TBFileUtils::IsSubFolderOf(const IDFile& folder, const IDFile& item) const
{
    IDFile current = item;
    while (true) {
        if (current == folder) return kTrue;
        IDFile parent;
        if (!FileUtils::GetParentDirectory(current, parent)) return kFalse;
        current = parent;
    }
}

ErrorCode TBFileUtils::LoadUnicodeFile(const IDFile& file, PMString& text) const
{
    constexpr ErrorCode kLoadFailed = 1;
    if (file.IsEmpty()) return kLoadFailed;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream) return kLoadFailed;
    const int64 length = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(0, IPMStream::kSeekFromStart);
    if (length < 0 || length > INT32_MAX) return kLoadFailed;
    std::vector<uint8> bytes(static_cast<size_t>(length));
    if (length > 0 && stream->XferBytes(bytes.data(), static_cast<int32>(length)) != static_cast<int32>(length)) {
        return kLoadFailed;
    }
    if (stream->GetStreamState() == IPMStream::kStreamStateFailure) return kLoadFailed;

    const bool littleEndianMark = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool bigEndianMark = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    std::u16string units;
    if (littleEndianMark || bigEndianMark) {
        const size_t count = (bytes.size() - 2) / 2;
        units.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8 first = bytes[2 + 2 * i];
            const uint8 second = bytes[3 + 2 * i];
            units.push_back(littleEndianMark ? static_cast<char16_t>(first | (second << 8))
                                             : static_cast<char16_t>((first << 8) | second));
        }
    } else if (!DecodeUTF8(bytes, units)) {
        // Not UTF-8: the platform's single-byte encoding, taken here as Latin-1.
        units.assign(bytes.begin(), bytes.end());
    }
    text = Untranslatable(PMString(std::u16string_view(units)));
    return kSuccess;
}

bool16 TBFileUtils::WriteFile(const IDFile& file, const char* data, size_t length) const
{
    if (file.IsEmpty() || AFile(file).IsDirectory()) return kFalse;
    // The bytes go to a file beside the target, which takes the target's place only when
    // every byte reached the disk: a write that fails half-way leaves the old content and
    // reports the failure. The replaced file keeps its permissions, and a link keeps
    // pointing at the file it stands for, which is the one rewritten.
    FileReplacer replacer(file);
    if (!WriteAll(replacer.GetStream(), data, data ? length : 0)) return kFalse;
    return replacer.Commit() == kSuccess ? kTrue : kFalse;
}

bool16 TBFileUtils::WriteText(const IDFile& file, const PMString& text) const
{
    // By the converted length, not up to the first NUL: a NUL is a character of the text.
    bool valid = true;
    const std::string utf8 = UnicodeUtils::UTF16ToUTF8(text.Units(), &valid);
    if (!valid) return kFalse;
    return WriteFile(file, utf8.data(), utf8.size());
}

bool16 TBFileUtils::IsEncryptedFile(IDFile& file)
{
    PMString text;
    if (LoadUnicodeFile(file, text) != kSuccess) return kFalse;
    return WithUtils([&](ITBUtils& utils) { return utils.IsEncryptedData(text); });
}

bool16 TBFileUtils::EncryptFile(IDFile& file, PMString& key)
{
    PMString text;
    if (LoadUnicodeFile(file, text) != kSuccess) return kFalse;
    if (!WithUtils([&](ITBUtils& utils) { return utils.EncryptDataInline(text, key); })) return kFalse;
    return WriteText(file, text);
}

bool16 TBFileUtils::DecryptFile(IDFile& file, PMString* key, bool16* flag)
{
    PMString text;
    if (LoadUnicodeFile(file, text) != kSuccess) return kFalse;
    if (!WithUtils([&](ITBUtils& utils) { return utils.DecryptDataInline(text, key, flag); })) return kFalse;
    return WriteText(file, text);
}

bool16 TBFileUtils::GetEncryptionKey(IDFile& file, PMString& key)
{
    PMString text;
    // The utility service keeps the candidate only when it opens the text.
    auto opensWithKey = [&](ITBUtils& utils) -> bool16 {
        return utils.IsEncryptedData(text) && utils.GetEncryptionKey(text, key) && !key.IsEmpty();
    };
    if (LoadUnicodeFile(file, text) == kSuccess && WithUtils(opensWithKey)) return kTrue;
    key.Clear();
    return kFalse;
}
