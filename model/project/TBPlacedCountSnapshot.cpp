/*
 * Turns the outcome of a recount into placed-count commands. The constructor notes each non-zero
 * count before the recount; CommitDifferences walks the same fields afterwards, sets the changed
 * ones back and lets commands move them forward again. Fields are matched by address, so they must
 * stay the same objects in between, and the manager must outlive the snapshot. One instance serves
 * one recount: construct, recount, commit.
 */
#include "TBPlacedCountSnapshot.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"

#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <vector>

namespace {

// Calls `visit(project, field)` for every field of every record of every open data source.
template <class Visit>
void EachPlacedCountField(const ITBProjectManager* manager, Visit&& visit)
{
    // Without a manager nothing is visited, so the snapshot stays empty and no differences are
    // found later.
    if (!manager) return;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        const UIDRef ref = manager->GetProjectByIndex(i);
        InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(ref, IID_ITBRECORDLIST);
        if (!project || !records) continue;
        for (int32 r = 0; r < records->Length(); ++r) {
            const ITBRecord* record = records->GetAt(r);
            if (!record) continue;
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
                if (ITBField* field = record->GetFieldByIndex(static_cast<int16>(f))) visit(project.get(), field);
        }
    }
}

}  // namespace

TBPlacedCountSnapshot::TBPlacedCountSnapshot(const ITBProjectManager* manager) : fManager(manager)
{
    EachPlacedCountField(fManager, [this](ITBProject*, ITBField* field) {
        // Zero counts are left out; a field absent from the map is later taken to have had none.
        if (field->GetPlacedCount() != 0) fCounts[field] = field->GetPlacedCount();
    });
}

void TBPlacedCountSnapshot::CommitDifferences(const UIDRef& document) const
{
    IDataBase* db = document.GetDataBase();
    Utils<ITBCommands> commands;
    // Leaving here happens before a field is touched, so the recounted values stay as they are.
    if (!db || !commands) return;
    struct Change {
        ITBProject* fProject;
        ITBField* fField;
    };
    // The changes are gathered first and the commands run after the walk, so no command runs while
    // the record lists are being traversed.
    std::vector<Change> raised;
    std::vector<Change> lowered;
    EachPlacedCountField(fManager, [&](ITBProject* project, ITBField* field) {
        const auto found = fCounts.find(field);
        const int32 before = found == fCounts.end() ? 0 : found->second;
        const int32 after = field->GetPlacedCount();
        if (before == after) return;
        // The commands move a count from where it stands, so it must be back at the old value
        // before they run.
        field->SetPlacedCount(before);
        // One entry stands for one step. A count going from 2 to 5 puts the field into raised
        // three times; one going from 4 to 1 puts it into lowered three times.
        for (int32 n = before; n < after; ++n) raised.push_back({project, field});
        for (int32 n = after; n < before; ++n) lowered.push_back({project, field});
    });
    const UIDRef root(db, db->GetRootUID());
    // No record: the field's own count moves, never the related records of a tabular field.
    const auto commit = [&](const std::vector<Change>& changes, bool raise) {
        if (changes.empty()) return;
        // The command is created with the first change, which is why the loop below adds the
        // others from index 1.
        InterfacePtr<ICommand> command(raise ? commands->QueryTBIncrementPlacedCountCmd(
                                                   root, changes[0].fProject, nullptr, changes[0].fField, nullptr)
                                             : commands->QueryTBDecrementPlacedCountCmd(
                                                   root, changes[0].fProject, nullptr, changes[0].fField, nullptr));
        InterfacePtr<ITBPlacedCountCmdData> data(command, IID_ITBPLACEDCOUNTCMDDATA);
        if (!data) {
            // Without the command the recount stands, outside the step as before.
            for (const Change& change : changes)
                raise ? change.fField->IncrementPlacedCount() : change.fField->DecrementPlacedCount();
            return;
        }
        for (size_t i = 1; i < changes.size(); ++i) data->Add(changes[i].fProject, nullptr, changes[i].fField, nullptr);
        // A failing command leaves no global error behind, so the caller's step goes on.
        if (CmdUtils::ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    };
    commit(lowered, false);
    commit(raised, true);
}
