/*
 * Keeps what one parser's commands fetch from outside the record, and decides which files and
 * folders record data may reach. Lookups fill their cache on first use and later calls answer from
 * it. GetDataFolder resolves and judges a folder once; MayReadDataFile, OpenDataFile and
 * MayListDataFolder build on that verdict, while a path that ends in a link is judged by where it
 * leads. The destructor gives back the references, documents and descriptors gathered on the way,
 * and its order matters because the import context still works on the scratch documents.
 */
#include "TBOutsideDataState.h"

#include "TBDataPathRule.h"
#include "TBEmbeddedCommandParser.h"

#include "ITBDataProvider.h"
#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBSnippetImportContext.h"
#include "TBError.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocumentCommands.h"
#include "layout/NewDocumentSettings.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace {

// `name` (relative to `at`) opened for reading, with its size, when it is still the regular
// file `judged` describes; -1 otherwise. No link is followed and no FIFO waited for.
int OpenRegularFile(int at, const char* name, const struct stat& judged, std::uintmax_t& size)
{
    // O_NOFOLLOW makes the open fail when the last component is a link by now, even if it was a
    // regular file when `judged` was taken.
    const int descriptor = ::openat(at, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {};
    // Inode and device together identify a file, so another one put under the same name since
    // `judged` was taken is turned away. The test reads the descriptor and not the name, so it
    // speaks of the very file the caller will read. `size` is written on success only.
    if (descriptor >= 0 && ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
        opened.st_ino == judged.st_ino && opened.st_dev == judged.st_dev) {
        size = static_cast<std::uintmax_t>(opened.st_size);
        return descriptor;
    }
    if (descriptor >= 0) ::close(descriptor);
    return -1;
}

// Entries below the listed folder name their folders in the host's form, joined by ":";
// listings leave hidden files out, so a component starting with "." is a hidden folder.
bool IsInHiddenFolder(const PMString& entry)
{
    // A dot counts at the start or right after a ":", so "a:.b:c" is hidden and "a:b.c" is not.
    const std::u16string& units = entry.Units();
    return (!units.empty() && units[0] == u'.') || units.find(u":.") != std::u16string::npos;
}

}  // namespace

TBOutsideDataState::TBOutsideDataState(TBEmbeddedCommandParser& parser) : fParser(parser) {}

TBOutsideDataState::~TBOutsideDataState()
{
    // The context takes what it placed out of the scratch documents, before they close.
    if (fSnippetImportContext) fSnippetImportContext->Release();
    Utils<IDocumentCommands> documents;
    for (const ScratchDocument& scratch : fScratchDocuments)
        if (scratch.fOpenedHere && documents) documents->Close(scratch.fDocument);
    // An error code left over from closing would outlast this object and affect the host's next
    // commands, so it is cleared.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (fRelationalModule) fRelationalModule->Release();
    for (const auto& [text, folder] : fDataFolders)
        if (folder.fDescriptor >= 0) ::close(folder.fDescriptor);
}

const PMString TBOutsideDataState::kNewScratchDocumentName(u"\u00A7SCRATCH\u00A7");

bool TBOutsideDataState::FindFileOrAsset(const PMString& name, const char* command, IDFile& file)
{
    Utils<ITBFileUtils> files;
    if (!files) return false;
    bool found = files->DoesFileExist(name, &file);
    ITBProject* project = fParser.GetProject();
    // The asset folder is tried only when the name by itself finds nothing, and a name for which
    // ClimbsOut holds is not joined to it.
    PMString path = project && !found && !TBDataPathRule::ClimbsOut(name) ? project->GetAssetFolderLocation() : PMString();
    if (!path.IsEmpty()) {
        files->BuildPath(name, path);
        found = files->DoesFileExist(path, &file);
    }
    // Both ways of finding a file end at the same rule. `file` has been handed to the lookup by
    // now, so only the return value tells whether it may be used.
    if (found && !MayReadDataFile(file)) {
        TBDataPathRule::LogRefusal(command, name);
        return false;
    }
    return found;
}

ITBSnippetImportContext* TBOutsideDataState::GetSnippetImportContext()
{
    // A failed creation leaves nil behind, so the next call tries again. The reference held here
    // is the one the destructor releases.
    if (!fSnippetImportContext)
        fSnippetImportContext = static_cast<ITBSnippetImportContext*>(
            CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT));
    return fSnippetImportContext;
}

uint64 TBOutsideDataState::GetScratchDocumentID(const PMString& name, const IDFile& file)
{
    // The name alone is the key: once a document is listed under it, `file` is no longer looked
    // at.
    for (const ScratchDocument& scratch : fScratchDocuments)
        if (scratch.fName == name) return scratch.fID;
    Utils<IDocumentCommands> documents;
    if (!documents) throw TBError(__FILE__, __LINE__);
    ScratchDocument scratch;
    scratch.fName = name;
    if (name == kNewScratchDocumentName) {
        NewDocumentSettings settings;
        settings.fPageWidth = 15000.0;
        settings.fPageHeight = 15000.0;
        settings.fMarginLeft = settings.fMarginTop = settings.fMarginRight = settings.fMarginBottom = 0.0;
        const ErrorCode code = documents->New(&scratch.fDocument, &settings);
        if (code != kSuccess) {
            // The failure travels in the exception, so the host's global error code is reset
            // before the throw.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(code);
        }
        scratch.fOpenedHere = true;
    } else {
        // The count before the open is compared with the one after it: 3 then 4 marks the document
        // as opened here, to be closed by the destructor, while 3 then 3 leaves it open.
        const int32 before = DocumentManager::Get().GetDocumentCount();
        if (documents->Open(&scratch.fDocument, file) != kSuccess || !scratch.fDocument.GetDataBase()) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(kTBFileNotFoundErr, name);
        }
        scratch.fOpenedHere = DocumentManager::Get().GetDocumentCount() > before;
    }
    // IDs are unique in the process, so that one parser never resolves another's.
    static uint64 gNextScratchDocumentID = 0x5C0000;
    // The counter is raised before use, so the first ID is 0x5C0001, which FindScratchDocument
    // expects in decimal, as "6029313".
    scratch.fID = ++gNextScratchDocumentID;
    fScratchDocuments.push_back(scratch);
    return scratch.fID;
}

UIDRef TBOutsideDataState::FindScratchDocument(const PMString& id) const
{
    const std::string digits = id.GetUTF8String();
    // Only plain digits pass, since strtoull would also take leading blanks or a sign and would
    // stop quietly at a trailing letter. A run of digits too long for the type gives its largest
    // value, which matches no document.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return UIDRef();
    const uint64 wanted = std::strtoull(digits.c_str(), nullptr, 10);
    for (const ScratchDocument& scratch : fScratchDocuments)
        if (scratch.fID == wanted) return scratch.fDocument;
    return UIDRef();
}

const TBOutsideDataState::FolderListing& TBOutsideDataState::GetFolderListing(const PMString& folder, bool recursive)
{
    // The answer refers into fListings, and adding a listing may move the earlier ones, so a
    // caller must be done with one reference before it asks for another folder.
    for (const FolderListing& listing : fListings)
        if (listing.fRecursive == recursive && listing.fFolder == folder) return listing;
    FolderListing listing;
    listing.fFolder = folder;
    listing.fRecursive = recursive;
    IDFile file;
    Utils<ITBFileUtils> files;
    // A folder that cannot be found or listed is kept as an empty listing, so the failure is
    // remembered too and the disk is not asked again.
    if (files && !folder.IsEmpty() && FileUtils::PMStringToIDFile(folder, file) &&
        !files->GetFileList(file, listing.fEntries, recursive ? kTrue : kFalse))
        listing.fEntries.clear();
    // A hidden folder is no place a search looks into, as a hidden file is no match.
    if (recursive)
        listing.fEntries.erase(std::remove_if(listing.fEntries.begin(), listing.fEntries.end(), IsInHiddenFolder),
                               listing.fEntries.end());
    // fUpperNames runs parallel to fEntries, index by index, so it is built only after the hidden
    // entries are gone.
    listing.fUpperNames.reserve(listing.fEntries.size());
    for (const PMString& entry : listing.fEntries) {
        // Entries of sub-folders hold "/" between their parts; the name is the last part.
        const std::u16string& units = entry.Units();
        // Either separator may come last: "a:b/c.jpg" gives "C.JPG", and an entry without one is
        // taken whole.
        const size_t slash = units.find_last_of(u"/:");
        PMString name(slash == std::u16string::npos ? entry : PMString(units.substr(slash + 1)));
        name.ToUpper();
        listing.fUpperNames.push_back(name);
    }
    fListings.push_back(std::move(listing));
    return fListings.back();
}

const std::string* TBOutsideDataState::FindStylesheet(const PMString& name) const
{
    for (const auto& [key, bytes] : fStylesheets)
        if (key == name) return &bytes;
    return nullptr;
}

const std::string& TBOutsideDataState::AddStylesheet(const PMString& name, std::string bytes)
{
    // Nothing checks for a name already present, and FindStylesheet answers the first match, so
    // look a name up before adding it. The returned reference holds until the next addition.
    fStylesheets.emplace_back(name, std::move(bytes));
    return fStylesheets.back().second;
}

const std::vector<std::filesystem::path>& TBOutsideDataState::GetDataSourceFolders()
{
    // The optional tells "not resolved yet" from "resolved to no folders", so an empty result is
    // not worked out again.
    if (!fDataSourceFolders)
        fDataSourceFolders = TBDataPathRule::RealFolders(TBDataPathRule::DataSourceFolders(fParser.GetProject()));
    return *fDataSourceFolders;
}

TBOutsideDataState::DataFolder& TBOutsideDataState::GetDataFolder(const std::filesystem::path& folder)
{
    // Descriptors are few beside what the process may hold; folders past them are named whole.
    constexpr int32 kMostOpenDataFolders = 64;
    // The key is the path as written, so two spellings of one folder get two entries with the same
    // fReal. A folder that does not resolve is remembered as well, with an empty fReal. References
    // into the map stay valid while it grows.
    auto [entry, added] = fDataFolders.try_emplace(folder.native());
    DataFolder& data = entry->second;
    if (!added) return data;
    data.fReal = TBDataPathRule::RealPath(folder);
    if (data.fReal.empty()) return data;
    bool allowed = false;
    for (const std::filesystem::path& owned : GetDataSourceFolders())
        allowed = allowed || data.fReal == owned || TBDataPathRule::LiesInside(data.fReal, owned);
    data.fAllowed = allowed || TBDataPathRule::AllowsPathsOutsideFolders(fParser.GetProject());
    // Only allowed folders are held open and only successful opens count. Once 64 are held,
    // fDescriptor stays -1 for new folders and OpenDataFile joins fReal and the file name instead.
    if (data.fAllowed && fOpenDataFolders < kMostOpenDataFolders) {
        data.fDescriptor = ::open(data.fReal.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (data.fDescriptor >= 0) ++fOpenDataFolders;
    }
    return data;
}

bool TBOutsideDataState::MayReadDataFile(const IDFile& file)
{
    const std::filesystem::path& path = file.GetPath();
    const std::filesystem::path name = path.filename();
    struct stat info {};
    // The folder's verdict can stand for the file only when the last component is a plain name.
    // One such as "..", or a link, may lead elsewhere, and a path lstat cannot read tells nothing,
    // so these are resolved whole.
    if (name.empty() || name == "." || name == ".." || !path.has_parent_path() || ::lstat(path.c_str(), &info) != 0 ||
        S_ISLNK(info.st_mode))
        return TBDataPathRule::IsRealPathAllowedIn(fParser.GetProject(), TBDataPathRule::RealPath(path),
                                                   GetDataSourceFolders());
    const DataFolder& folder = GetDataFolder(path.parent_path());
    return !folder.fReal.empty() && folder.fAllowed;
}

bool TBOutsideDataState::MayListDataFolder(const IDFile& folder, const PMString& alsoOwned, bool& refused)
{
    refused = false;
    if (folder.IsEmpty()) return false;
    // Here the folder itself is looked up, not its parent as for files. GetDataFolder does not
    // check that the path is a directory, so that follows.
    const DataFolder& data = GetDataFolder(folder.GetPath());
    std::error_code error;
    if (data.fReal.empty() || !std::filesystem::is_directory(data.fReal, error)) return false;
    if (data.fAllowed) return true;
    // This extra permission is worked out per call and not stored in fAllowed, because the same
    // entries also decide which files may be read.
    const std::filesystem::path own = TBDataPathRule::RealFolder(alsoOwned);
    if (!own.empty() && (data.fReal == own || TBDataPathRule::LiesInside(data.fReal, own))) return true;
    refused = true;
    return false;
}

int TBOutsideDataState::OpenDataFile(const IDFile& file, bool& refused, std::uintmax_t& size)
{
    // `refused` is only ever raised here and not reset, unlike in MayListDataFolder, so the caller
    // must pass it in as false.
    const std::filesystem::path& path = file.GetPath();
    const std::filesystem::path name = path.filename();
    if (name.empty() || name == "." || name == ".." || !path.has_parent_path()) {
        // Whatever the path leads to is judged whole.
        struct stat target {};
        if (file.IsEmpty() || ::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return -1;
        const std::filesystem::path real = TBDataPathRule::RealPath(path);
        if (!TBDataPathRule::IsRealPathAllowedIn(fParser.GetProject(), real, GetDataSourceFolders())) {
            refused = true;
            return -1;
        }
        // The resolved path is opened, and the file must still be the one `target` described
        // before the path was resolved; otherwise the answer is -1.
        return OpenRegularFile(AT_FDCWD, real.c_str(), target, size);
    }
    const DataFolder& folder = GetDataFolder(path.parent_path());
    if (folder.fReal.empty()) return -1;
    // With a held descriptor the bare name is looked up in that folder, even if the folder's path
    // has since come to mean another one.
    const int at = folder.fDescriptor >= 0 ? folder.fDescriptor : AT_FDCWD;
    const std::filesystem::path inFolder = folder.fDescriptor >= 0 ? name : folder.fReal / name;
    struct stat own {};
    if (::fstatat(at, inFolder.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (S_ISLNK(own.st_mode)) {
        // A link counts where it leads.
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return -1;
        const std::filesystem::path real = TBDataPathRule::RealPath(path);
        if (!TBDataPathRule::IsRealPathAllowedIn(fParser.GetProject(), real, GetDataSourceFolders())) {
            refused = true;
            return -1;
        }
        return OpenRegularFile(AT_FDCWD, real.c_str(), target, size);
    }
    if (!S_ISREG(own.st_mode)) return -1;
    // Refusal is tested after the file type, so a missing file or a folder gives -1 without
    // `refused`.
    if (!folder.fAllowed) {
        refused = true;
        return -1;
    }
    return OpenRegularFile(at, inFolder.c_str(), own, size);
}

const std::filesystem::path& TBOutsideDataState::GetDataFileFolder()
{
    if (fDataFileFolder) return *fDataFileFolder;
    // Filled before the provider is asked, so that a missing provider is remembered as an empty
    // folder.
    fDataFileFolder.emplace();
    InterfacePtr<ITBDataProvider> provider(fParser.GetProject(), IID_ITBDATAPROVIDER);
    IDFile data;
    if (provider && FileUtils::PMStringToIDFile(provider->GetSpecifier(), data))
        *fDataFileFolder = data.GetPath().parent_path();
    return *fDataFileFolder;
}

IPMUnknown* TBOutsideDataState::GetRelationalModule()
{
    if (!fRelationalModule) fRelationalModule = CreateObject(kTBRelationalModuleBoss, IID_ITBRELATIONALMODULE);
    return fRelationalModule;
}
