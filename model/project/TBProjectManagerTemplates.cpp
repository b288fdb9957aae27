// Data source templates: ready-made data sources in the workspace's template folder, from
// which new data sources are made and into which existing ones are saved.

#include "TBProjectManager.h"

#include "ITBDataProvider.h"
#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "ITBSecuritySettings.h"
#include "ITBUIDataProvider.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBDataProviderHelper.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBStagedDataSource.h"
#include "TBStagedFolderSwap.h"
#include "TBTabrovaSettings.h"
#include "TBUntranslatable.h"
#include "base/CoreFileUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemplateFolderName = "Tabrova Zodi Data Source Templates";

PMString TemplatePathJoined(const PMString& path, const PMString& name)
{
    PMString joined(path);
    joined.Append(":");
    joined.Append(name);
    joined.SetTranslatable(kFalse);
    return joined;
}

bool IsFolder(const PMString& path)
{
    IDFile folder;
    std::error_code error;
    return FileUtils::PMStringToIDFile(path, folder) && fs::is_directory(folder.GetPath(), error);
}

// A template name is one or more ":"-separated folder names; an empty item, "." or ".."
// would name the template folder itself or a folder outside it.
bool IsTemplateName(const PMString& name)
{
    const std::u16string& units = name.Units();
    if (units.empty()) return false;
    size_t start = 0;
    while (start <= units.size()) {
        size_t end = units.find(u':', start);
        if (end == std::u16string::npos) end = units.size();
        const std::u16string_view item(units.data() + start, end - start);
        if (item.empty() || item == u"." || item == u"..") return false;
        start = end + 1;
    }
    return true;
}

// A folder holds a template (or a project) when its "Data" folder has a "Datasource.xml",
// or the "Info.pif" of the older generation.
bool HoldsDataSource(const fs::path& folder)
{
    std::error_code error;
    return fs::is_regular_file(folder / "Data" / "Datasource.xml", error) ||
           fs::is_regular_file(folder / "Data" / "Info.pif", error);
}

// Appends the templates below a group folder under their ":"-joined names; folders that
// hold no template are groups and are searched further down.
void ListTemplatesBelow(ITBFileUtils& fileUtils, const fs::path& folder, const PMString& relative,
                        K2Vector<PMString>& names)
{
    K2Vector<PMString> subFolders;
    if (!fileUtils.GetFolderList(IDFile(folder), subFolders, kFalse)) return;
    for (const PMString& subFolder : subFolders) {
        if (TBProjectManager::IsTabrovaInternalFolder(subFolder)) continue;
        const PMString name = TemplatePathJoined(relative, subFolder);
        const fs::path path = folder / fs::path(subFolder.GetUTF8String());
        if (HoldsDataSource(path))
            names.push_back(name);
        else
            ListTemplatesBelow(fileUtils, path, name, names);
    }
}

void ThrowIfNoTemplateWorkspace(const ITBPreferences* preferences)
{
    const PMString home = preferences ? preferences->GetProjectHome() : PMString();
    if (home.IsEmpty() || !IsFolder(home)) throw TBError(kTBWorkspaceFolderNotFoundErr, home);
}

void ThrowIfNoTemplateWorkspace()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ThrowIfNoTemplateWorkspace(preferences.get());
}

// The parsed "Datasource.xml" of a template, decrypted with `key`.
ITBXMLParser* QueryParsedTemplateFile(const PMString& path, PMString& key)
{
    IDFile file;
    std::error_code error;
    if (!FileUtils::PMStringToIDFile(path, file) || !fs::is_regular_file(file.GetPath(), error))
        throw TBError(kTBFileNotFoundErr, path);
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    if (!parser) throw TBError(__FILE__, __LINE__);
    parser->ResetRoot();
    if (!parser->ParseFile(file, 0, &key, kTrue, nullptr)) {
        PMString reason;
        parser->GetErrorString(reason);
        throw TBError(kTBErrorReadingXMLErr, path, Untranslatable(reason));
    }
    return parser.forget();
}

// A copy of the folder `source` takes the place of `target`, whose old folder goes only
// once the copy stands there; `name` and `targetText` name the target in errors.
void CopyTemplateFolderOver(const PMString& source, const fs::path& target, const PMString& name,
                            const PMString& targetText)
{
    IDFile sourceFolder;
    FileUtils::PMStringToIDFile(source, sourceFolder);
    const fs::path copy = TBStagedFolderSwap::FreeSiblingOf(target, "copy");
    TBStagedFolderSwap swap;
    std::error_code failed;
    if (CoreFileUtils::CopyObject(sourceFolder, IDFile(copy.parent_path()), copy.filename().string(), kFalse) !=
            kSuccess ||
        !swap.SwapIn(copy, target)) {
        fs::remove_all(copy, failed);
        throw TBError(kTBErrorCopyingStorageErr, source, targetText);
    }
    if (!swap.Commit()) throw TBError(kTBErrorDeletingStorageErr, name, targetText);
}

}  // namespace

PMString TBProjectManager::GetTemplateFolderPath() const
{
    PMString home;
    GetPathToRootStorage(home);
    if (home.IsEmpty()) return Untranslatable(PMString());
    const PMString composed = TemplatePathJoined(home, Untranslatable(kTemplateFolderName));
    Utils<ITBFileUtils> fileUtils;
    IDFile folder, resolved;
    if (fileUtils && FileUtils::PMStringToIDFile(composed, folder) && fileUtils->ResolveAlias(folder, resolved))
        return Untranslatable(FileUtils::SysFileToPMString(resolved));
    return composed;
}

void TBProjectManager::InitializeWorkspaceFolderStructure()
{
    const PMString folder = GetTemplateFolderPath();
    if (!folder.IsEmpty()) FileUtils::CreateFolderIfNeeded(folder, kTrue);
}

PMString TBProjectManager::GetPathToTemplateXMLFile(const PMString& templateName, const PMString& fileName) const
{
    const PMString folder = GetTemplateFolderPath();
    if (folder.IsEmpty() || !IsTemplateName(templateName)) return Untranslatable(PMString());
    return TemplatePathJoined(TemplatePathJoined(TemplatePathJoined(folder, templateName), Untranslatable("Data")), fileName);
}

bool16 TBProjectManager::GetTemplates(K2Vector<PMString>& names, K2Vector<PMString>* luaNames)
{
    Utils<ITBFileUtils> fileUtils;
    const PMString folderPath = GetTemplateFolderPath();
    IDFile folder;
    if (!fileUtils || folderPath.IsEmpty() || !FileUtils::PMStringToIDFile(folderPath, folder) || !IsFolder(folderPath))
        return kFalse;

    K2Vector<PMString> localLua;
    K2Vector<PMString>& lua = luaNames ? *luaNames : localLua;
    const size_t luaStart = lua.size();
    K2Vector<PMString> files;
    if (fileUtils->GetFileList(folder, files, kFalse)) {
        // Only a ".lua" ending in lower case makes a Lua template.
        for (const PMString& file : files) {
            const std::u16string& units = file.Units();
            if (units.size() <= 4 || units.compare(units.size() - 4, 4, u".lua") != 0) continue;
            lua.push_back(Untranslatable(file.Substring(0, file.CharCount() - 4)));
        }
    }

    K2Vector<PMString> subFolders;
    if (!fileUtils->GetFolderList(folder, subFolders, kFalse)) return kFalse;
    for (const PMString& subFolder : subFolders) {
        if (IsTabrovaInternalFolder(subFolder)) continue;
        const fs::path path = folder.GetPath() / fs::path(subFolder.GetUTF8String());
        if (HoldsDataSource(path))
            names.push_back(Untranslatable(subFolder));
        else
            ListTemplatesBelow(*fileUtils.get(), path, Untranslatable(subFolder), names);
    }
    for (size_t i = luaStart; i < lua.size(); ++i) names.push_back(lua[i]);
    std::stable_sort(names.begin(), names.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    return kTrue;
}

ErrorCode TBProjectManager::TasteTemplate(const PMString& templateName, PMString& providerName, PMString& error,
                                          PMString& key)
{
    try {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        InterfacePtr<ITBSecuritySettings> security(GetExecutionContextSession(), IID_ITBSECURITYSETTINGS);
        if (!preferences || !security) throw TBError(__FILE__, __LINE__);
        IDFile suppressed;
        if (FileUtils::PMStringToIDFile(GetPathToTemplateXMLFile(templateName, Untranslatable("SuppressedUI.xml")),
                                        suppressed))
            security->GetEncryptionKey(suppressed, key);
        ThrowIfNoTemplateWorkspace(preferences.get());
        const PMString path = GetPathToTemplateXMLFile(templateName, Untranslatable("Datasource.xml"));
        if (path.IsEmpty()) throw TBError(kTBFileNotFoundErr, templateName);
        // A template without a key of its own is obfuscated with the default key, as a
        // data source is.
        PMString parseKey = key.IsEmpty() ? TBTabrovaSettings::GetDefaultEncryptionKey() : key;
        InterfacePtr<ITBXMLParser> parser(QueryParsedTemplateFile(path, parseKey));
        ITBXMLNode* root = parser->GetRootNode();
        ITBXMLNode* tabrova = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
        ITBXMLNode* element = tabrova ? tabrova->GetUniqueChildNode(Untranslatable("datasource"), kFalse) : nullptr;
        PMString provider;
        if (!element || !element->GetAttributeValueByName(Untranslatable("provider"), provider))
            throw TBError(__FILE__, __LINE__);
        providerName = Untranslatable(provider);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::CopyTemplateToStorage(const PMString& templateName, const PMString& projectName,
                                                  PMString& error)
{
    try {
        ThrowIfNoTemplateWorkspace();
        Utils<ITBFileUtils> fileUtils;
        if (!fileUtils) throw TBError(__FILE__, __LINE__);
        const PMString templates = GetTemplateFolderPath();
        if (templates.IsEmpty() || !IsFolder(templates)) throw TBError(kTBFileNotFoundErr, templates);
        if (!IsTemplateName(templateName)) throw TBError(kTBFileNotFoundErr, TemplatePathJoined(templates, templateName));
        const PMString source = TemplatePathJoined(templates, templateName);
        if (!IsFolder(source)) throw TBError(kTBFileNotFoundErr, source);
        PMString target;
        if (!ProjectFolder(projectName, target)) throw TBError(kTBBadProjectNameErr, projectName);
        // The project's folder is replaced whole: the old folder goes only once the
        // template's copy stands in its place.
        IDFile targetFile;
        FileUtils::PMStringToIDFile(target, targetFile);
        std::error_code failed;
        fs::create_directories(targetFile.GetPath().parent_path(), failed);
        if (failed) throw TBError(kTBErrorCreatingStorageErr, projectName, target);
        CopyTemplateFolderOver(source, targetFile.GetPath(), projectName, target);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::CanCreateProjectFromTemplate(const PMString& projectName, PMString& error)
{
    try {
        if (!ProjectNameIsValid(projectName)) throw TBError(kTBBadProjectNameErr, projectName);
        PMString message;
        const ErrorCode free = CanCreateProject(projectName, message);
        if (free != kSuccess) throw TBError(free, message, kTrue);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::SaveAsTemplate(const PMString& projectName, const PMString& templateName, PMString& error)
{
    try {
        // Every check comes before anything is touched: "." or ".." would name the template
        // folder itself or the workspace, and the question would offer either for deletion.
        if (!ProjectNameIsValid(templateName) || !IsTemplateName(templateName))
            throw TBError(kTBBadProjectNameErr, templateName);
        Utils<ITBFileUtils> fileUtils;
        if (!fileUtils) throw TBError(__FILE__, __LINE__);
        const PMString templates = GetTemplateFolderPath();
        if (templates.IsEmpty()) throw TBError(kTBErrorCreatingStorageErr, templateName, templates);
        PMString source;
        if (!ProjectFolder(projectName, source)) throw TBError(kTBBadProjectNameErr, projectName);
        IDFile sourceFolder, templatesFolder;
        FileUtils::PMStringToIDFile(source, sourceFolder);
        FileUtils::PMStringToIDFile(templates, templatesFolder);
        if (!IsFolder(source) || !HoldsDataSource(sourceFolder.GetPath())) throw TBError(kTBFileNotFoundErr, source);
        const PMString target = TemplatePathJoined(templates, templateName);
        const fs::path targetPath = templatesFolder.GetPath() / fs::path(templateName.GetUTF8String());
        if (targetPath.lexically_normal().parent_path() != templatesFolder.GetPath().lexically_normal())
            throw TBError(kTBBadProjectNameErr, templateName);
        std::error_code failed;
        if (fs::exists(fs::symlink_status(targetPath, failed))) {
            // A group of templates, or anything else that is no template, is not one to replace.
            if (fs::is_symlink(fs::symlink_status(targetPath, failed)) || !HoldsDataSource(targetPath))
                throw TBError(kTBBadProjectNameErr,
                              TBProjectManager::TextNaming("0x53500kTBFolderIsNoDataSourceKey", templateName), kTrue);
            const int16 answer =
                CAlert::ModalAlert(TBProjectManager::TextNaming("0x53500kTBConfirmOverwriteTemplateKey", templateName),
                                   PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
            if (answer != 1) throw TBError(kCancel);
        }
        if (!fileUtils->CreateFolderIfNeeded(templates, kTrue))
            throw TBError(kTBErrorCreatingStorageErr, templateName, templates);
        CopyTemplateFolderOver(source, targetPath, templateName, target);
    } catch (const TBError& failure) {
        error = failure.GetErrorCode() == kCancel ? PMString() : failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::DoCommandNewProjectFromTemplate(const PMString& templateName, UIDRef& project,
                                                            PMString& error, bool16 useGivenValues,
                                                            const PMString* specifier, const PMString* projectName)
{
    project = UIDRef(nullptr, kInvalidUID);
    IDataBase* db = GetDataBase();
    UID madeObject = kInvalidUID;
    try {
        PMString message;
        PMString provider;
        PMString key;
        const ErrorCode tasted = TasteTemplate(templateName, provider, message, key);
        if (tasted != kSuccess) throw TBError(tasted, message, kTrue);
        ClassID cls;
        if (!TBDataProviderHelper::GetDataProviderClassID(provider, cls))
            throw TBError(kTBUnknownProviderErr, provider);
        if (!db) throw TBError(__FILE__, __LINE__);
        madeObject = db->NewUID(cls);
        const UIDRef made(db, madeObject);
        InterfacePtr<ITBDataProvider> dataProvider(made, IID_ITBDATAPROVIDER);
        InterfacePtr<ITBProject> madeProject(made, IID_ITBPROJECT);
        auto* newProject = dynamic_cast<TBProject*>(madeProject.get());
        if (!dataProvider || !newProject) throw TBError(__FILE__, __LINE__);

        const PMString datasource = GetPathToTemplateXMLFile(templateName, Untranslatable("Datasource.xml"));
        PMString parseKey = key.IsEmpty() ? TBTabrovaSettings::GetDefaultEncryptionKey() : key;
        InterfacePtr<ITBXMLParser> parser(QueryParsedTemplateFile(datasource, parseKey));
        newProject->_ReadInterfaceFromXML<ITBDataProvider>(parser, madeProject, "datasource", datasource);

        InterfacePtr<ITBUIDataProvider> ui(made, IID_ITBUIDATAPROVIDER);
        if (ui && !ui->SupportsTemplates()) throw TBError(kTBProviderDoesNotSupportTemplateErr, provider);

        PMString name;
        if (useGivenValues && specifier && projectName) {
            name = *projectName;
            dataProvider->SetSpecifier(*specifier);
        } else if (ui) {
            const int32 status = ui->AskNewProjectName(name);
            if (status == 1) throw TBError(kTBNotEnoughMemoryErr);
            if (status == 4 || status == 6) throw TBError(kCancel);
        }
        if (!ProjectNameIsValid(name)) throw TBError(kTBBadProjectNameErr, name);

        // The new project lies beside its template: in the template's group folders.
        PMString leaf, folders;
        SplitPath(templateName, leaf, folders);
        const PMString fullName = folders.IsEmpty() ? Untranslatable(name) : TemplatePathJoined(folders, name);

        const ErrorCode free = ConfirmProjectName(fullName, message);
        if (free != kSuccess) throw TBError(free, message, kTrue);
        // A stored data source the user agreed to replace goes only once the new one is open.
        TBStagedDataSource staged(*this, fullName);
        const ErrorCode copied = CopyTemplateToStorage(templateName, fullName, message);
        if (copied != kSuccess) throw TBError(copied, message, kTrue);

        newProject->SetProjectName(fullName);
        const int32 saved = newProject->Save(TBProject::eDatasource | TBProject::eUserDataSourceData, message, kFalse);
        if (saved != kSuccess) throw TBError(saved, message, kTrue);
        PMString snapshot;
        GetPathToFile(fullName, eSnapshotFile, &snapshot, nullptr);
        Utils<ITBFileUtils> fileUtils;
        if (fileUtils && !snapshot.IsEmpty() && fileUtils->DoesFileExist(snapshot) && !fileUtils->DeleteFile(snapshot))
            throw TBError(kTBErrorDeletingStorageErr, fullName, snapshot);

        // The object that read the template's configuration is not the project that is
        // opened: opening makes the project from its folder, as any stored project.
        parser.reset();
        dataProvider.reset();
        madeProject.reset();
        ui.reset();
        db->DeleteUID(madeObject);
        madeObject = kInvalidUID;
        const ErrorCode opened = DoCommandOpenProject(fullName, kFalse, project, message);
        if (opened != kSuccess) throw TBError(opened, message, kTrue);
        staged.CommitWithThrow();
    } catch (const TBError& failure) {
        error = failure.GetErrorCode() == kCancel ? PMString() : failure.GetErrorText();
        if (db && madeObject != kInvalidUID) db->DeleteUID(madeObject);
        if (project.GetDataBase() && project.GetUID() != kInvalidUID) {
            PMString ignored;
            DoCommandCloseProject(project, ignored);
        }
        project = UIDRef(nullptr, kInvalidUID);
        return failure.GetErrorCode();
    }
    return kSuccess;
}
