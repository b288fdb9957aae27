// Encryption of a project's configuration files: the flag that says whether they are
// kept encrypted, and the rewriting of every file when it changes.

#include "TBProject.h"

#include "ITBProjectManager.h"
#include "ITBXMLParser.h"
#include "TBError.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool16 TBProject::GetIsEncrypted(PMString* key) const
{
    if (key) *key = ConfigurationKey();
    return fConfigurationEncrypted;
}

bool16 TBProject::SetIsEncrypted(bool16 encrypt, bool16 saveNow)
{
    const bool16 before = fConfigurationEncrypted;
    fConfigurationEncrypted = encrypt;
    if (!saveNow) return kTrue;
    PMString message;
    const int32 saved = Save(eAllParts, message, kTrue);
    // 2 is a save the user cancelled: nothing failed.
    if (saved != kSuccess && saved != 2) {
        CAlert::ErrorAlert(message);
        fConfigurationEncrypted = before;
        return kFalse;
    }
    return EncryptDecryptConfigurations(encrypt);
}

bool16 TBProject::EncryptDecryptConfigurations(bool16 encrypt)
{
    K2Vector<PMString> names;
    GetListOfPresets(names);
    for (const PMString& name : names) {
        IDFile file;
        if (FileUtils::PMStringToIDFile(GetFullPathToPreset(name), file)) EncryptDecryptXMLFile(file, encrypt);
    }
    return kTrue;
}

void TBProject::EncryptDecryptXMLFile(const IDFile& file, bool16 encrypt)
{
    try {
        InterfacePtr<ITBXMLParser> parser(_QueryParsedXMLFile(file, kTrue, nullptr));
        if (!parser) throw TBError(__FILE__, __LINE__);
        PMString key = ConfigurationKey();
        if (!parser->WriteToFile(file, encrypt && !key.IsEmpty() ? &key : nullptr))
            throw TBError(kTBErrorWritingStorageErr, fName, FileUtils::SysFileToPMString(file));
    } catch (const TBError& failure) {
        CAlert::ErrorAlert(failure.GetErrorText());
    }
}

ErrorCode TBProject::GetListOfPresets(K2Vector<PMString>& names) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return kFailure;
    IDFile folder;
    manager->GetPathToFolder(fName, ITBProjectManager::eConfigurationsFolder, nullptr, &folder);
    std::error_code error;
    for (fs::directory_iterator it(folder.GetPath(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !it->is_regular_file(error)) continue;
        PMString entry(name.c_str());
        entry.SetTranslatable(kFalse);
        names.push_back(entry);
    }
    std::sort(names.begin(), names.end(), [](const PMString& a, const PMString& b) { return a.Compare(true, b) < 0; });
    return kSuccess;
}
