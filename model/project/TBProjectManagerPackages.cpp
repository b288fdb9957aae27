// Packaging a data source: its folders and files, the data sources linked into it and its
// pagination library copied into a package folder outside the workspace, with
// "manifest.xml" naming each part by its path inside the package.

#include "ITBDSVUtilities.h"
#include "TBUntranslatable.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "TBProjectManager.h"

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBExternalDataManager.h"
#include "ITBExternalDataSource.h"
#include "ITBFileUtils.h"
#include "ITBLibraryUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBStoredRowHashes.h"
#include "TBStringUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "libraries/ILibrary.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

using MapperPtr = TBRefCountedPtr<ITBXMLClassMapper>;

// Every path in the package is put together here. BuildPath extends its second argument in place,
// so it works on a copy and the caller's folder stays unchanged. Without the file utilities the
// result is `path` itself. The result is marked untranslatable because it is a path and must not
// be looked up as a string key.
PMString Joined(const PMString& path, const PMString& name)
{
    Utils<ITBFileUtils> fileUtils;
    PMString joined(path);
    if (fileUtils) fileUtils->BuildPath(name, joined);
    joined.SetTranslatable(kFalse);
    return joined;
}

// IsApartFromWorkspace compares file system paths, so Package passes the chosen folder through
// here first.
fs::path SysPath(const PMString& path)
{
    IDFile file;
    FileUtils::PMStringToIDFile(path, file);
    return file.GetPath();
}

// `value` is taken by copy because ReadWriteAttribute gets a string it may change; the caller's
// text is left alone.
void SetText(ITBXMLClassMapper* mapper, const char* name, PMString value)
{
    mapper->ReadWriteAttribute(Untranslatable(name), value, kTrue);
}

void SetFlag(ITBXMLClassMapper* mapper, const char* name, bool16 value)
{
    mapper->ReadWriteAttribute(Untranslatable(name), value, kTrue);
}

// The whole folder replaced by a copy of `source`.
bool CopyFolderOver(ITBFileUtils& fileUtils, const PMString& source, const PMString& destination)
{
    // The old folder goes first, so that files the source no longer has do not survive from an
    // earlier packaging. The loss is final even when the copy then fails.
    if (fileUtils.DoesFolderExist(destination)) fileUtils.DeleteFolder(destination);
    return fileUtils.CopyFolder(source, destination, kFalse);
}

}  // namespace

// Cuts the package folder off the front of `path` and keeps the separator after it: with "HD:Pkg",
// the path "HD:Pkg:Workspace:Shop" becomes ":Workspace:Shop". That is the form
// ManifestReader::Resolve joins to the folder the manifest lies in, so a package can be moved and
// still be imported. A path that does not begin with the package folder comes back whole.
PMString TBProjectManager::GetPackageRelativePath(const PMString& packageFolder, const PMString& path)
{
    if (packageFolder.IsEmpty() || path.IndexOfString(packageFolder) != 0) return path;
    PMString relative = path.Substring(packageFolder.CharCount());
    relative.SetTranslatable(kFalse);
    return relative;
}

// Looks through the images folder of each data source in the project name list and stops at the
// first entry that counts. Raises a TBError when the project cannot be reached, instead of
// answering kFalse.
bool16 TBProjectManager::Package_AnythingInImagesFolder(const PMString& projectName)
{
    InterfacePtr<ITBProject> project(QueryProjectByName(projectName, 1));
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) throw TBError(__FILE__, __LINE__);
    K2Vector<PMString> names;
    highLevel->GetProjectNameList(names);
    std::error_code error;
    for (const PMString& name : names) {
        IDFile images;
        GetPathToFolder(name, eImagesFolder, nullptr, &images);
        // A missing images folder sets `error` and the loop body never runs; the next name starts
        // with a fresh code, because constructing the iterator resets it.
        for (fs::directory_iterator it(images.GetPath(), error), end; !error && it != end; it.increment(error)) {
            // A file whose name begins with a dot, such as ".DS_Store", does not count as an
            // image. A folder counts whatever its name.
            const std::string entry = it->path().filename().string();
            if (it->is_directory(error) || (!entry.empty() && entry[0] != '.')) return kTrue;
        }
    }
    return kFalse;
}

namespace {

// Copies the data source's folders and files into "Workspace" below `destination` and adds
// its "datasource" element under `parent`; false at the first copy that fails.
bool PackageWorkspace(TBProjectManager& manager, const PMString& name, const PMString& packageFolder,
                      const PMString& destination, bool16 includeImages, ITBXMLClassMapper* parent)
{
    // Two roots are in play: files go below `destination`, while paths in the manifest are
    // relative to `packageFolder`. They are the same for the main data source; a linked one has
    // its own folder as `destination`, so each gets a "Workspace" of its own.
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return false;
    const PMString workspace = Joined(destination, Untranslatable("Workspace"));
    PMString relative;
    manager.GetWorkspaceFolderRelativePath(name, relative);
    fileUtils->CreateFolderIfNeeded(workspace, kTrue);
    const PMString folder = Joined(workspace, relative);
    fileUtils->CreateFolderIfNeeded(folder, kTrue);
    // The element is made before anything is copied, so after a failed copy Package still finds it
    // and can go on to the library and the panels.
    MapperPtr element(parent->CreateChildNodeMapper(Untranslatable("datasource")), kFalse);
    if (!element) return false;
    SetText(element.get(), "name", name);
    SetText(element.get(), "packagepath", TBProjectManager::GetPackageRelativePath(packageFolder, folder));

    InterfacePtr<ITBProject> project(manager.QueryProjectByName(name, 1));
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return false;
    K2Vector<PMString> names;
    highLevel->GetProjectNameList(names);
    // Each listed data source is copied to its own relative path below the same "Workspace", so
    // the package repeats the layout of the workspace. Only the data source the call names gets an
    // element in the manifest.
    for (const PMString& each : names) {
        PMString eachRelative;
        manager.GetWorkspaceFolderRelativePath(each, eachRelative);
        const PMString target = Joined(workspace, eachRelative);
        // Folders come before files: CopyFolderOver deletes its target, so copying "Data" after
        // the files would throw them away. The loop relies on the enumerators from eImagesFolder
        // to eXSLTFolder being consecutive, as does the import, so a folder kind added outside
        // that range would not travel.
        for (int32 selector = ITBProjectManager::eImagesFolder; selector <= ITBProjectManager::eXSLTFolder;
             ++selector) {
            if (selector == ITBProjectManager::eImagesFolder && !includeImages) continue;
            const auto folderSelector = static_cast<ITBProjectManager::eFolderSelector>(selector);
            PMString source;
            manager.GetPathToFolder(each, folderSelector, &source, nullptr);
            // A folder the data source does not have is no failure; it is left out, and the import
            // likewise passes over folders that are missing.
            if (source.IsEmpty() || !fileUtils->DoesFolderExist(source)) continue;
            // The "Data" folder's sub-projects come with it; its files are the thirteen below.
            if (!CopyFolderOver(*fileUtils.get(), source,
                                Joined(target, Untranslatable(manager.FolderSelectorToFolderName(folderSelector)))))
                return false;
        }
        // Made even when no "Data" folder was copied, since the files below need it and the import
        // looks for "Data/Datasource.xml" under the packaged path.
        const PMString data = Joined(target, Untranslatable("Data"));
        fileUtils->CreateFolderIfNeeded(data, kTrue);
        for (int32 selector = ITBProjectManager::eSnapshotFile; selector <= ITBProjectManager::eSnapshotFormattingFile;
             ++selector) {
            const auto fileSelector = static_cast<ITBProjectManager::eFileSelector>(selector);
            PMString source;
            manager.GetPathToFile(each, fileSelector, &source, nullptr);
            const PMString copy = Joined(data, Untranslatable(manager.FileSelectorToFileName(fileSelector)));
            // Deleted before the source is looked at, so a file the data source no longer has
            // cannot remain from an earlier packaging.
            if (fileUtils->DoesFileExist(copy)) fileUtils->DeleteFile(copy);
            // The row hashes kept beside the snapshot, copied with the folder, hold this user's key.
            if (fileSelector == ITBProjectManager::eSnapshotFile) {
                std::error_code ignored;
                std::filesystem::remove(TBStoredRowHashes::FileBeside(FileUtils::PMStringToSysFile(copy).GetPath()),
                                        ignored);
            }
            if (source.IsEmpty() || !fileUtils->DoesFileExist(source)) continue;
            if (!fileUtils->CopyFile(source, copy, false)) return false;
        }
    }
    return true;
}

// The host keeps the file of an open library to itself: such a library is closed for the
// copy and opened again whether the copy succeeded or not.
bool CopyOpenLibrary(ITBFileUtils& fileUtils, const PMString& location, const PMString& target)
{
    Utils<ITBLibraryUtils> libraries;
    IDFile file;
    // When the file belongs to no open library, closing cannot help: the first copy failed for
    // another reason, and that failure stands.
    if (!libraries || !FileUtils::PMStringToIDFile(location, file)) return false;
    InterfacePtr<ILibrary> open(libraries->QueryLibraryByIDFile(file));
    if (!open || libraries->CloseLibrary(open.get()) != kSuccess) return false;
    // Our own reference is dropped before the copy, so that this function does not keep the closed
    // library alive.
    open.reset();
    const bool copied = fileUtils.CopyFile(location, target, false);
    InterfacePtr<ILibrary> reopened(libraries->OpenLibrary(location));
    return copied;
}

// Puts the library into "Pagination Library" and names it under the data source's element. A data
// source without a library, or whose pagination type uses none, succeeds with no element written,
// and the import then leaves its library setting alone.
bool PackageLibrary(TBProjectManager& manager, ITBXMLClassMapper* datasource, const PMString& name,
                    const PMString& packageFolder)
{
    InterfacePtr<ITBProject> project(manager.QueryProjectByName(name, 1));
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    Utils<ITBFileUtils> fileUtils;
    if (!options || !fileUtils) return false;
    const PMString location = options->GetLibraryLocation();
    if (location.IsEmpty() || !options->DoesPaginationTypeUseLibrary()) return true;
    const PMString folder = Joined(packageFolder, Untranslatable("Pagination Library"));
    // Emptied first so that it holds one library: an import without a manifest takes the first
    // ".indl" file it finds in this folder.
    fileUtils->DeleteFolder(folder);
    fileUtils->CreateFolderIfNeeded(folder, kFalse);
    PMString fileName(location);
    fileUtils->GetFileName(fileName);
    const PMString target = Joined(folder, fileName);
    // The plain copy is tried first, so an open library is closed and reopened only when it has to
    // be.
    if (!fileUtils->CopyFile(location, target, false) && !CopyOpenLibrary(*fileUtils.get(), location, target))
        return false;
    // Written only once the copy is there, because ManifestReader refuses the whole manifest when
    // the library it names is not a file in the package.
    MapperPtr library(datasource->CreateChildNodeMapper(Untranslatable("paginationlibrary")), kFalse);
    if (!library) return false;
    SetText(library.get(), "packagepath", TBProjectManager::GetPackageRelativePath(packageFolder, target));
    return true;
}

// A panel travels with its columns, sort, grouping and filters.
constexpr int32 kPanelSections = 0x3F;

// The views of the data source's open panels, saved into "Open Panels" and listed under
// "openpanels". A data source without panels leaves an older "Open Panels" as it is.
bool PackageOpenPanels(ITBProject* project, ITBXMLClassMapper* datasource, const PMString& packageFolder)
{
    Utils<ITBDSVUtilities> utilities;
    Utils<ITBFileUtils> fileUtils;
    if (!utilities || !fileUtils) return false;
    UIDList views;
    utilities->GetProjectDSVs(::GetUIDRef(project), views);
    if (views.IsEmpty()) return true;
    MapperPtr panels(datasource->CreateChildNodeMapper(Untranslatable("openpanels")), kFalse);
    if (!panels) return false;
    const PMString folder = Joined(packageFolder, Untranslatable("Open Panels"));
    fileUtils->DeleteFolder(folder);
    fileUtils->CreateFolderIfNeeded(folder, kFalse);
    for (int32 i = 0; i < views.Length(); ++i) {
        InterfacePtr<IStringData> name(views.GetRef(i), IID_ISTRINGDATA);
        if (!name) return false;
        // A panel's name is the user's text: it may hold what a file name must not.
        PMString fileName = fileUtils->MakeFilenameSafe(name->Get());
        // A name with nothing usable in a file name is saved as "Panel.xml".
        if (fileName.IsEmpty()) fileName = Untranslatable("Panel");
        fileName.Append(".xml");
        const PMString file = Joined(folder, fileName);
        IDFile target;
        FileUtils::PMStringToIDFile(file, target);
        PMString ignored;
        project->SaveView(views.GetRef(i), target, ignored, kPanelSections);
        MapperPtr entry(panels->CreateChildNodeMapper(Untranslatable("configurationfile")), kFalse);
        if (!entry) return false;
        // The name goes in as the user wrote it, not as made safe for the file: the import gives
        // this text to the new panel and finds the view through "packagepath".
        SetText(entry.get(), "name", name->Get());
        SetText(entry.get(), "packagepath", TBProjectManager::GetPackageRelativePath(packageFolder, file));
    }
    return true;
}

// The folders an earlier packaging left in `packageFolder` that this one replaces, each a
// path in the package folder: the data source's folder under "Workspace", and the library,
// panel and linked data source folders this data source fills.
std::vector<PMString> PackageFoldersToReplace(TBProjectManager& manager, ITBProject* project, const PMString& name,
                                              const PMString& packageFolder)
{
    // The conditions here must match those under which PackageWorkspace, PackageLibrary,
    // PackageOpenPanels and Package delete folders. A deletion added there without an entry here
    // would happen without the user being asked.
    std::vector<PMString> found;
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return found;
    const auto addIfThere = [&](const PMString& folder) {
        if (fileUtils->DoesFolderExist(folder)) found.push_back(folder);
    };
    PMString relative;
    manager.GetWorkspaceFolderRelativePath(name, relative);
    addIfThere(Joined(Joined(packageFolder, Untranslatable("Workspace")), relative));
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    if (options && !options->GetLibraryLocation().IsEmpty() && options->DoesPaginationTypeUseLibrary())
        addIfThere(Joined(packageFolder, Untranslatable("Pagination Library")));
    Utils<ITBDSVUtilities> utilities;
    UIDList views;
    if (utilities) utilities->GetProjectDSVs(::GetUIDRef(project), views);
    if (!views.IsEmpty()) addIfThere(Joined(packageFolder, Untranslatable("Open Panels")));
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    if (external && external->GetExternalDataSourceCount() > 0)
        addIfThere(Joined(packageFolder, Untranslatable("Linked Data Sources")));
    return found;
}

// True when nothing is to be replaced or the user agreed to replacing what the alert names.
bool ConfirmReplacingPackageFolders(const std::vector<PMString>& folders)
{
    if (folders.empty()) return true;
    // Each folder as the user's file system names it, which the user can look at first.
    PMString list;
    for (const PMString& folder : folders) {
        if (!list.IsEmpty()) list.Append("\r");
        IDFile file;
        // A path that cannot be converted is listed in its host form, so no folder is missing from
        // the question.
        list.Append(FileUtils::PMStringToIDFile(folder, file)
                        ? PMString(file.GetPath().string(), PMString::kDontTranslateDuringCall)
                        : folder);
    }
    const int16 answer =
        CAlert::ModalAlert(TBProjectManager::TextNaming("0x53500kTBConfirmReplacePackageFoldersKey", list),
                           PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
    // Buttons count from one, so 1 is "Yes"; with any other answer Package stops before its first
    // deletion.
    return answer == 1;
}

}  // namespace

// Returns 0 when every part was packaged, otherwise 1, also when the user declines. The checks and
// the question come before anything is deleted or written. After that a failed part does not stop
// the others: its message is collected, the manifest is still written, and one alert at the end
// lists what went wrong.
int32 TBProjectManager::Package(const PMString& projectName, const PMString& packageFolder, bool16 includeImages)
{
    InterfacePtr<ITBProject> project(QueryProjectByName(projectName, 1));
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBClassFactory> factory;
    Utils<ITBFileUtils> fileUtils;
    if (!project || !highLevel || !preferences || !factory || !fileUtils) return 1;
    // Packaging deletes what an earlier packaging left in the package folder: a folder that
    // is, lies inside or holds the workspace would lose data sources (the package's own
    // "Workspace" folder may be the workspace itself).
    if (!IsApartFromWorkspace(IDFile(SysPath(packageFolder)))) {
        PMString message("0x53500kTBPackageInsideWorkspaceKey");
        message.Translate();
        TBStringUtils::Replace(message, Untranslatable("~1"), packageFolder);
        CAlert::ErrorAlert(message);
        return 1;
    }
    if (!ConfirmReplacingPackageFolders(PackageFoldersToReplace(*this, project, projectName, packageFolder))) return 1;
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    if (!parser) return 1;
    MapperPtr manifest(factory->NewXMLClassMapper(parser, Untranslatable("manifest"), ITBXMLClassMapper::eWrite),
                       kTrue);
    if (!manifest) return 1;
    Utils<ITBDebugUtils> log;
    // These attributes only describe the package: ManifestReader works from the child elements and
    // reads none of them.
    SetFlag(manifest.get(), "includeimages", includeImages);
    SetText(manifest.get(), "datasource", projectName);
    SetText(manifest.get(), "debuglogging", Untranslatable(log && log->IsLogging() ? "enabled" : "disabled"));
    SetText(manifest.get(), "build", Untranslatable("macintosh"));
    SetFlag(manifest.get(), "multiuser", preferences->GetIsMultiUserWorkspace());
    SetText(manifest.get(), "workspace", preferences->GetProjectHome());

    std::vector<PMString> messages;
    if (!PackageWorkspace(*this, projectName, packageFolder, packageFolder, includeImages, manifest.get()))
        messages.push_back(PMString("0x53500kTBErrorPackagingWorkspaceStringKey"));
    // This is the element PackageWorkspace has just added. Linked data sources get theirs under
    // "linkeddatasources", so "manifest" keeps a single "datasource" child, which is what the
    // import asks for.
    MapperPtr datasource(manifest->GetChildNodeMapper(Untranslatable("datasource"), kFalse), kFalse);
    if (!datasource || !PackageLibrary(*this, datasource.get(), projectName, packageFolder))
        messages.push_back(PMString("0x53500kTBErrorPackagingLibraryStringKey"));
    if (!datasource || !PackageOpenPanels(project, datasource.get(), packageFolder))
        messages.push_back(PMString("0x53500kTBErrorPackagingPanelConfigurationStringKey"));
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    if (external && external->GetExternalDataSourceCount() > 0) {
        MapperPtr linked(manifest->CreateChildNodeMapper(Untranslatable("linkeddatasources")), kFalse);
        const PMString linkedFolder = Joined(packageFolder, Untranslatable("Linked Data Sources"));
        fileUtils->DeleteFolder(linkedFolder);
        fileUtils->CreateFolderIfNeeded(linkedFolder, kFalse);
        for (int32 i = 0; linked && i < external->GetExternalDataSourceCount(); ++i) {
            ITBExternalDataManager::SourcePtr source = external->GetNthExternalDataSource(i);
            if (!source) continue;
            const PMString name = source->GetName();
            // A linked data source "Prices" lands in "Linked Data Sources:Prices:Workspace", and
            // its "packagepath" still starts at the package folder. A failure is noted under its
            // name and the next one is tried.
            if (!PackageWorkspace(*this, name, packageFolder, Joined(linkedFolder, name), includeImages,
                                  linked.get())) {
                PMString message("0x53500kTBCombinedLinkedDataSourceCouldntBeCopiedStringKey");
                // Translated before the replacement, because "~1" stands in the translated text
                // and not in the key.
                message.Translate();
                TBStringUtils::Replace(message, Untranslatable("~1"), name);
                message.SetTranslatable(kFalse);
                messages.push_back(message);
            }
        }
    }
    // Written last, when every part has added its element. The name must stay "manifest.xml",
    // which is what the import searches for.
    IDFile manifestFile;
    FileUtils::PMStringToIDFile(Joined(packageFolder, Untranslatable("manifest.xml")), manifestFile);
    if (!parser->WriteToFile(manifestFile, nullptr))
        messages.push_back(PMString("0x53500kTBErrorPackagingWorkspaceStringKey"));
    if (messages.empty()) return 0;
    PMString all;
    for (PMString& message : messages) {
        // Most entries are still keys and become text here; those for linked data sources are
        // already text and marked untranslatable. Two messages are joined as "first\r\rsecond",
        // with an empty line between them.
        message.Translate();
        if (!all.IsEmpty()) all.Append("\r\r");
        all.Append(message);
    }
    PMString alert("0x53500kTBErrorPackagingStringKey");
    alert.Translate();
    TBStringUtils::Replace(alert, Untranslatable("~1"), all);
    CAlert::ErrorAlert(alert);
    return 1;
}
