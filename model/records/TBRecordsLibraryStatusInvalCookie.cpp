/*
 * Replays flag changes on records when a step is undone or redone, then saves the projects
 * concerned. Add and Merge keep the entries in the order the changes happened; undo walks them
 * backwards with the old flags, redo forwards with the new ones.
 */
#include "TBRecordsLibraryStatusInvalCookie.h"

#include "ITBProject.h"
#include "TBIdleTaskManager.h"

#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <vector>

TBRecordsLibraryStatusInvalCookie::~TBRecordsLibraryStatusInvalCookie()
{
    for (const TBRecordsLibraryStatusChange& change : fChanges)
        if (change.fRecord) change.fRecord->Release();
}

void TBRecordsLibraryStatusInvalCookie::Add(const UIDRef& project, ITBRecord* record, int16 oldFlags, int16 newFlags)
{
    // Nil records are kept out here, so the loops that set flags use fRecord unchecked.
    if (!record) return;
    record->AddRef();
    fChanges.push_back(TBRecordsLibraryStatusChange{project, record, oldFlags, newFlags});
}

void TBRecordsLibraryStatusInvalCookie::RestoreOldFlags() const
{
    // Backwards matters when a record changed twice: after 0 to 1 and 1 to 3, this sets 1 and then
    // 0, where a forward walk would end on 1.
    for (auto change = fChanges.rbegin(); change != fChanges.rend(); ++change)
        change->fRecord->SetProductStateFlags(change->fOldFlags);
}

void TBRecordsLibraryStatusInvalCookie::Merge(IInvalCookie* later)
{
    auto* other = dynamic_cast<TBRecordsLibraryStatusInvalCookie*>(later);
    if (!other || other == this) return;
    // The references move with the entries.
    fChanges.insert(fChanges.end(), other->fChanges.begin(), other->fChanges.end());
    // Without this both cookies' destructors would release the same references.
    other->fChanges.clear();
}

void TBRecordsLibraryStatusInvalCookie::InvalAfterUndo()
{
    RestoreOldFlags();
    SaveProjects();
}

void TBRecordsLibraryStatusInvalCookie::InvalAfterRedo()
{
    for (const TBRecordsLibraryStatusChange& change : fChanges) change.fRecord->SetProductStateFlags(change.fNewFlags);
    SaveProjects();
}

void TBRecordsLibraryStatusInvalCookie::SaveProjects() const
{
    std::vector<UIDRef> saved;
    for (const TBRecordsLibraryStatusChange& change : fChanges) {
        // A step may change many records of one project, and each save is a whole project's, so a
        // project already met is skipped.
        if (std::find(saved.begin(), saved.end(), change.fProject) != saved.end()) continue;
        saved.push_back(change.fProject);
        InterfacePtr<ITBProject> project(change.fProject, IID_ITBPROJECT);
        if (!project) continue;
        // Undo and redo have no one to tell of a failed save; the next save writes the flags.
        PMString ignored;
        project->Save(0xffff, ignored, 0);
    }
    TBIdleTaskManager::ScheduleProductUpdater();
}
