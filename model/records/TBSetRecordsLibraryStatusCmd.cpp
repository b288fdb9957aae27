#include "TBSetRecordsLibraryStatusCmd.h"

#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBIdleTaskManager.h"
#include "TBRecordsLibraryStatusInvalHandler.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBSetRecordsLibraryStatusCmd, kTBSetRecordsLibraryStatusCmdImpl)

namespace {

// Every part of the project.
constexpr int32 kSaveAll = 0xffff;

struct Change {
    ITBRecord* fRecord;
    int16 fOldFlags;
};

}  // namespace

TBSetRecordsLibraryStatusCmd::TBSetRecordsLibraryStatusCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBSetRecordsLibraryStatusCmd::Do()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<IIntData> status(this, IID_IINTDATA);
    const UIDList* items = GetItemList();
    const UIDRef projectRef = items && items->Length() > 0 ? items->GetRef(0) : UIDRef::gNull;
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    // The project utilities are asked for before any record changes, so that a missing one
    // leaves nothing half done.
    InterfacePtr<ITBProjectUtils> utilities(project, IID_ITBPROJECTUTILS);
    if (!records || !status || !project || !utilities) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }

    const int16 newFlags = static_cast<int16>(status->Get());
    std::vector<Change> changes;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        if (!record || record->GetProductStateFlags() == newFlags) continue;
        changes.push_back(Change{record, record->GetProductStateFlags()});
        record->SetProductStateFlags(newFlags);
    }

    // The project's data source panels show the status: they are redrawn at idle time.
    TBIdleTaskManager::ScheduleProductUpdater();

    PMString message;
    const int32 saved = project->Save(kSaveAll, message, 0);
    if (saved != kSuccess) {
        // Memory and the saved project stay alike: the command changes nothing.
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            change->fRecord->SetProductStateFlags(change->fOldFlags);
        ErrorUtils::PMSetGlobalErrorCode(saved, message.IsEmpty() ? nullptr : &message);
        return;
    }

    if (TBRecordsLibraryStatusInvalHandler* handler = TBRecordsLibraryStatusInvalHandler::Get(projectRef))
        for (const Change& change : changes) handler->AddChange(projectRef, change.fRecord, change.fOldFlags, newFlags);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
