// A project's place in the workspace as a whole: deleting it, and the asset files that
// keep each record's stored geometry in its "Assets" folder.

#include "TBProject.h"

#include "TBGeometryNames.h"

#include "ITBCommands.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "user/RangeProgressBar.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Told on the project manager's protocol once a project's folder is gone.
constexpr MessageID kTBProjectStorageDeletedMessage{0x535A1};

bool IsRegistered(ITBProjectManager* manager, const UIDRef& project)
{
    for (int32 i = 0; i < manager->CountProjects(); ++i)
        if (manager->GetProjectByIndex(i) == project) return true;
    return false;
}

}  // namespace

int32 TBProject::Delete(PMString& error)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    Utils<ITBCommands> commands;
    if (!manager || !utils || !commands) {
        error = PMString("The data source cannot be deleted: its services are missing.",
                         PMString::kDontTranslateDuringCall);
        return kTBInternalErr;
    }
    // The name outlives the project object, which closing lets go.
    const PMString name = fName;
    UIDRef self = ::GetUIDRef(this);
    utils->CloseOpenDSVs(kFalse, kTrue);
    // The last view's close closes the project too; closing it again would act on a UID
    // that is no longer the project's.
    if (IsRegistered(manager, self)) {
        InterfacePtr<ICommand> close(commands->QueryTBCloseProjectCmd(self));
        if (!close) {
            error = PMString("The data source cannot be closed.", PMString::kDontTranslateDuringCall);
            return kTBInternalErr;
        }
        const int32 closed = commands->ProcessCommand(close, kFalse, &error);
        if (closed != kSuccess) return closed;
    }
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    if (!subject) {
        error = PMString("The data source was closed, but there is no workspace to delete it from.",
                         PMString::kDontTranslateDuringCall);
        return kTBInternalErr;
    }
    const int32 deleted = manager->DeleteStorage(name, error);
    if (deleted == kSuccess) subject->Change(kTBProjectStorageDeletedMessage, IID_ITBPROJECTMANAGER, nullptr);
    return deleted;
}

int32 TBProject::GetRecordsAssetFile(ITBRecord* record, IDFile& file, PMString& error)
{
    try {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!record || !manager) throw TBError(__FILE__, __LINE__);
        IDFile folder;
        manager->GetPathToFolder(fName, ITBProjectManager::eAssetsFolder, nullptr, &folder);
        if (folder.IsEmpty()) throw TBError(__FILE__, __LINE__);
        // Separators of any platform would make folders of the key: they are written as
        // codes, so that "K/1" and "K-1" keep files of their own.
        const PMString& key = record->GetUniqueIdentifier();
        const std::filesystem::path named = folder.GetPath() / TBGeometryNames::Name(key).GetUTF8String();
        file = IDFile(named);
        // A file written before, when separators became "-", is still this record's unless
        // a record of that very key owns it.
        const PMString earlierKey = TBGeometryNames::EarlierRecordName(key);
        if (earlierKey == key) return kSuccess;
        const std::filesystem::path earlier = folder.GetPath() / TBGeometryNames::Name(earlierKey).GetUTF8String();
        std::error_code missing;
        if (std::filesystem::exists(named, missing) || !std::filesystem::exists(earlier, missing)) return kSuccess;
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        if (records && records->GetByUniqueIdentifier(earlierKey)) return kSuccess;
        file = IDFile(earlier);
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

int32 TBProject::SynchronizeAssets()
{
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!utils || !records) return kTBInternalErr;
    const int32 count = records->Length();
    RangeProgressBar bar(PMString("0x53500kTBSynchroniseFileSysTextKey"), 0, count, kFalse, kTrue);
    bool cancelled = false;
    for (int32 i = 0; i < count; ++i) {
        if (bar.WasCancelled()) {
            cancelled = true;
            break;
        }
        bar.SetPosition(i + 1);
        ITBRecord* record = records->GetAt(i);
        if (!record) continue;
        const bool had = record->HasGeometry();
        record->SetHasGeometry(0);
        IDFile file;
        PMString error;
        std::error_code missing;
        if (GetRecordsAssetFile(record, file, error) == kSuccess && std::filesystem::exists(file.GetPath(), missing))
            record->SetHasGeometry(1);
        if (had != static_cast<bool>(record->HasGeometry())) utils->RedrawDSVs(4);
    }
    PMString message;
    Save(0xFFFF, message, kFalse);
    return cancelled ? 2 : kSuccess;
}
