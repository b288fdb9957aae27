// Whether a project's configuration files changed on disk under it: another machine of a
// multi-user workspace may rewrite them while the project is open, and then the snapshot
// and what was read are stale.

#include "TBProject.h"

#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBTextTagCollection.h"
#include "TBError.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The text is passed as an argument of "%s", so a percent sign in it is not taken for a format.
void Log(ITBDebugUtils::eSeverityLevel level, const char* text)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLog(level, "%s", text);
}

// Some callers drop the result and call this just for the throw. ProjectFileTime answers 0 without
// a manager, and as no unsigned timestamp is below 0, a missing manager would otherwise pass for
// an unchanged file.
InterfacePtr<ITBProjectManager> RequireManager()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    return manager;
}

}  // namespace

// Looks up the project's file of the given kind and returns its modification time. The 0 returned
// without a manager makes the file older than, or as old as, anything it is compared with.
uint64 TBProject::ProjectFileTime(ITBProjectManager::eFileSelector selector) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return 0;
    IDFile file;
    manager->GetPathToFile(fName, selector, nullptr, &file);
    return FileModificationTime(file);
}

// Uses the other output of GetPathToFile: the string is asked for and the file left null, the
// reverse of ProjectFileTime. The path is empty without a manager.
PMString TBProject::GetTagFilePath() const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString path;
    if (manager) manager->GetPathToFile(fName, ITBProjectManager::eTagsFile, &path, nullptr);
    return path;
}

// Compares the three files on disk with one another, not with what was read into memory. Without a
// manager the answer is kFalse.
bool16 TBProject::ConfigurationFilesNewerThanSnapshot() const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return kFalse;
    const uint64 datasource = ProjectFileTime(ITBProjectManager::eDatasourceFile);
    const uint64 fields = ProjectFileTime(ITBProjectManager::eFieldsFile);
    const uint64 snapshot = ProjectFileTime(ITBProjectManager::eSnapshotFile);
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging())
        log->SuperLog(ITBDebugUtils::kLogNormal,
                      "TBProject::ConfigurationFilesNewerThanSnapshot - modTimes: datasourceXML=%lld, "
                      "fieldOptionsXML=%lld,  snapshotFile=%lld\r\n",
                      static_cast<long long>(datasource), static_cast<long long>(fields),
                      static_cast<long long>(snapshot));
    // Equal times count as up to date. With a snapshot at 100, a datasource file at 100 and a
    // fields file at 90 the answer is kFalse; a fields file at 101 makes it kTrue.
    if (snapshot >= datasource && snapshot >= fields) return kFalse;
    Log(ITBDebugUtils::kLogWarning, "Configuration files newer than snapshot");
    return kTrue;
}

// Sets the timestamp kept by the definition list against the file's present time; equal means
// unchanged. A missing interface or manager throws, where HasConfigurationFileChangedSinceLoad
// would answer kFalse.
bool16 TBProject::_FieldOptionsFileChangedSinceRead() const
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) throw TBError(__FILE__, __LINE__);
    RequireManager();
    if (definitions->GetXMLConfigurationTimestamp() >= ProjectFileTime(ITBProjectManager::eFieldsFile)) return kFalse;
    Log(ITBDebugUtils::kLogWarning, "Field options changed since read");
    return kTrue;
}

// The same test for the datasource file, with the timestamp kept by the data provider.
bool16 TBProject::_DataProviderConfigChangedSinceRead() const
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) throw TBError(__FILE__, __LINE__);
    RequireManager();
    if (provider->GetXMLConfigurationTimestamp() >= ProjectFileTime(ITBProjectManager::eDatasourceFile)) return kFalse;
    Log(ITBDebugUtils::kLogWarning, "Data provider configuration changed since read");
    return kTrue;
}

// Answers for one file and lets no TBError out: a missing manager or interface gives kFalse, just
// like an unchanged file. Callers therefore cannot tell "unchanged" from "could not find out".
// Outside a multi-user workspace nothing is compared.
bool16 TBProject::HasConfigurationFileChangedSinceLoad(ITBProjectManager::eFileSelector selector) const
{
    try {
        if (!_IsMultiUserWorkspace()) return kFalse;
        RequireManager();
        uint64 read = 0;
        const char* message = nullptr;
        switch (selector) {
            case ITBProjectManager::eFieldsFile: {
                InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
                if (!definitions) throw TBError(__FILE__, __LINE__);
                read = definitions->GetXMLConfigurationTimestamp();
                message = "TBProject::HasConfigurationFileChangedSinceLoad - fields.xml has been changed\r\n";
                break;
            }
            case ITBProjectManager::eDatasourceFile: {
                InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
                if (!provider) throw TBError(__FILE__, __LINE__);
                read = provider->GetXMLConfigurationTimestamp();
                message = "TBProject::HasConfigurationFileChangedSinceLoad - datasource.xml has been changed\r\n";
                break;
            }
            case ITBProjectManager::eTagsFile: {
                InterfacePtr<ITBTextTagCollection> tags(this, IID_ITBTEXTTAGCOLLECTION);
                if (!tags) throw TBError(__FILE__, __LINE__);
                if (ProjectFileTime(selector) == 0) return kFalse;
                read = tags->GetXMLConfigurationTimestamp();
                message = "TBProject::HasConfigurationFileChangedSinceLoad - tags.xml has been changed\r\n";
                break;
            }
            default:
                // Caught by the handler below, so a selector other than these three ends as
                // kFalse.
                throw TBError(__FILE__, __LINE__);
        }
        if (read >= ProjectFileTime(selector)) return kFalse;
        Log(ITBDebugUtils::kLogWarning, message);
        return kTrue;
    } catch (const TBError&) {
        return kFalse;
    }
}

// Moves the snapshot's time to now, so that ConfigurationFilesNewerThanSnapshot no longer reports
// configuration files written earlier. A missing snapshot is not created, and the error_code
// overloads keep file system failures from throwing.
void TBProject::TouchSnapshotFile() const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return;
    IDFile file;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, nullptr, &file);
    std::error_code error;
    if (!fs::is_regular_file(file.GetPath(), error)) return;
    fs::last_write_time(file.GetPath(), fs::file_time_type::clock::now(), error);
}

// Returns kTrue only after _LoadAll has run. Errors from the two tests and from the load pass
// through to the caller.
bool16 TBProject::_ReloadConfigurationIfChanged()
{
    if (!_IsMultiUserWorkspace()) return kFalse;
    // One changed file is enough for the reload; the datasource file is looked at only when the
    // fields file is unchanged.
    if (!_FieldOptionsFileChangedSinceRead() && !_DataProviderConfigChangedSinceRead()) return kFalse;
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLogTimestamp("%s", "_LoadAll starts\r\n");
    _LoadAll(0xFE);
    if (log && log->IsLogging()) log->SuperLogTimestamp("%s", "_LoadAll ends\r\n");
    return kTrue;
}
