// A project's storage: its folder in the workspace with the fixed sub-folders, and the
// tasting that tells whether a folder holds a data source and of which provider.

#include "TBProjectManager.h"

#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

PMString Untranslatable(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

void ThrowIfWorkspaceFolderMissing()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const PMString home = preferences ? preferences->GetProjectHome() : PMString();
    IDFile root;
    if (!home.IsEmpty()) FileUtils::PMStringToIDFile(home, root);
    std::error_code error;
    if (home.IsEmpty() || !fs::is_directory(root.GetPath(), error))
        throw TBError(kTBWorkspaceFolderNotFoundErr, home);
}

bool IsTrue(const PMString& value)
{
    PMString upper(value);
    upper.ToUpper();
    return upper == PMString("TRUE") || upper == PMString("YES") || upper == PMString("Y") || upper == PMString("1");
}

// The provider's name that follows "PIF3" in a project file of the older generation, as
// the old files stored a host string: a big-endian 32-bit count of UTF-16 units, then the
// units, big-endian. Reads at most the first 5120 bytes.
ErrorCode TasteOldProjectFile(const fs::path& file, bool16 readProvider, PMString& providerName)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return 1;
    if (!readProvider) return kSuccess;
    char bytes[5120];
    in.read(bytes, sizeof bytes);
    const size_t length = static_cast<size_t>(in.gcount());
    if (length < 4 || std::string(bytes, 4) != "PIF3") return kTBErrorLoadingProjectErr;
    auto at = [&](size_t i) { return static_cast<uint32>(static_cast<unsigned char>(bytes[i])); };
    if (length < 8) return kTBErrorLoadingProjectErr;
    const uint32 count = at(4) << 24 | at(5) << 16 | at(6) << 8 | at(7);
    if (count > (length - 8) / 2) return kTBErrorLoadingProjectErr;
    std::u16string units;
    for (uint32 i = 0; i < count; ++i) units.push_back(static_cast<char16_t>(at(8 + 2 * i) << 8 | at(9 + 2 * i)));
    providerName = PMString(WideString(units));
    providerName.SetTranslatable(kFalse);
    return kSuccess;
}

}  // namespace

bool TBProjectManager::ProjectFolder(const PMString& projectName, PMString& path) const
{
    path.clear();
    if (projectName.IsEmpty()) return false;
    // Any selector outside the sub-folders names the project folder itself.
    GetPathToFolder(projectName, static_cast<eFolderSelector>(-1), &path, nullptr);
    return !path.IsEmpty();
}

bool16 TBProjectManager::DoesStorageExist(const PMString& projectName) const
{
    PMString path;
    if (!ProjectFolder(projectName, path)) return kFalse;
    Utils<ITBFileUtils> fileUtils;
    return fileUtils && fileUtils->DoesFolderExist(path) ? kTrue : kFalse;
}

ErrorCode TBProjectManager::CreateStorage(const PMString& projectName, PMString& error) const
{
    try {
        ThrowIfWorkspaceFolderMissing();
        PMString folder;
        if (!ProjectFolder(projectName, folder)) throw TBError(kTBBadProjectNameErr, projectName);
        for (int32 selector = eImagesFolder; selector <= eLocalDataFolder; ++selector) {
            IDFile sub;
            PMString path;
            GetPathToFolder(projectName, static_cast<eFolderSelector>(selector), &path, &sub);
            if (FileUtils::CreateFolderIfNeeded(sub) != kSuccess)
                throw TBError(kTBErrorCreatingStorageErr, projectName, path);
        }
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::DeleteStorage(const PMString& projectName, PMString& error) const
{
    try {
        ThrowIfWorkspaceFolderMissing();
        PMString folder;
        // An empty name would name the workspace itself.
        if (!ProjectFolder(projectName, folder)) throw TBError(kTBBadProjectNameErr, projectName);
        Utils<ITBFileUtils> fileUtils;
        if (!fileUtils) throw TBError(__FILE__, __LINE__);
        if (!fileUtils->DoesFolderExist(folder)) return kSuccess;
        if (!fileUtils->DeleteFolder(folder)) throw TBError(kTBErrorDeletingStorageErr, projectName, folder);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::DeleteStorageWithConfirm(const PMString& projectName, PMString& error) const
{
    if (DoesStorageExist(projectName)) {
        const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBConfimOverwriteProjectKey"), PMString("Yes"),
                                                PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
        if (answer != 1) {
            error.clear();
            return kCancel;
        }
    }
    return DeleteStorage(projectName, error);
}

ErrorCode TBProjectManager::TasteProject(const PMString& projectName, bool16 readProvider, PMString& providerName,
                                         bool16& isTemplate) const
{
    isTemplate = kFalse;
    if (projectName.IsEmpty()) return 1;
    IDFile datasource;
    PMString path;
    GetPathToFile(projectName, eDatasourceFile, &path, &datasource);
    if (path.IsEmpty()) return 1;
    std::error_code error;
    if (fs::is_regular_file(datasource.GetPath(), error)) {
        if (!readProvider) return kSuccess;
        InterfacePtr<ITBXMLParser> parser(
            static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        if (!parser) throw TBError(__FILE__, __LINE__);
        PMString key;
        if (!parser->ParseFile(datasource, 0, &key, kTrue, nullptr)) {
            PMString reason;
            parser->GetErrorString(reason);
            throw TBError(kTBErrorReadingXMLErr, path, reason);
        }
        ITBXMLNode* root = parser->GetRootNode();
        ITBXMLNode* tabrova = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
        ITBXMLNode* element = tabrova ? tabrova->GetUniqueChildNode(Untranslatable("datasource"), kFalse) : nullptr;
        PMString provider;
        if (!element || !element->GetAttributeValueByName(Untranslatable("provider"), provider))
            throw TBError(__FILE__, __LINE__);
        providerName = provider;
        providerName.SetTranslatable(kFalse);
        PMString templateFlag;
        if (element->GetAttributeValueByName(Untranslatable("template"), templateFlag))
            isTemplate = IsTrue(templateFlag) ? kTrue : kFalse;
        return kSuccess;
    }
    return TasteOldProjectFile(datasource.GetPath().parent_path() / "Info.pif", readProvider, providerName);
}
