/*
 * Captures how a view's panel looks (open groups, selected rows and columns, scroll position) in a
 * state object and puts it back later. The cache on the view boss finds the utilities and hands
 * the work to the state, which reads and writes through the table controller. On restore the left
 * position and top row go into the cache before the view's subject sends the change, so observers
 * find them already set.
 */
#include "TBDSVConfigurationViewCache.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBDSVConfigurationViewCache, kTBDSVConfigurationViewCacheImpl)

int32 TBDSVSavedState::SaveState(ITBDSVUtils* utils)
{
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    if (!table) return 2;
    if (utils->IsGrouped()) fGroups.Save(table);
    fRows.Save(table, 1);
    fColumns.Save(table, 1);
    fScrollPosition = table->GetVScrollPosition();
    fTopRow = table->GetViewTopRow();
    fLeft = table->GetViewLeftPosition();
    return 0;
}

int32 TBDSVSavedState::RestoreState(ITBDSVConfigurationViewCache* cache, ITBDSVUtils* utils, TBDSVSavedState* state)
{
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    InterfacePtr<ITBProject> project(utils->QueryProject());
    if (!table || !project) return 2;
    fGroups.Restore(project, table);
    // The top row last: where the two disagree, the row the user looked at wins.
    table->SetVScrollPosition(fScrollPosition);
    table->SetViewTopRow(fTopRow);
    TBDSVSavedState* selection = state ? state : this;
    // The selection may come from another state than the groups and scroll position above;
    // TBDSVConfigurationViewCache::RestoreState passes one state for both.
    selection->fGroups.Expose(table, selection->fRows.GetRecords());
    selection->fRows.Apply(table);
    selection->fColumns.Restore(table);
    InterfacePtr<ISubject> subject(utils, IID_ISUBJECT);
    if (!subject) return 2;
    cache->SetViewLeft(fLeft);
    cache->SetViewTopRow(fTopRow);
    // The message id carries the scroll position itself: position 40 goes out as MessageID 40.
    subject->Change(MessageID{static_cast<uint32>(fScrollPosition)}, IID_ITBDSVCONFIGURATIONVIEWCACHE, cache);
    return 0;
}

TBDSVConfigurationViewCache::TBDSVConfigurationViewCache(IPMUnknown* boss)
    : CPMUnknown<ITBDSVConfigurationViewCache>(boss)
{
}

ITBDSVSavedState* TBDSVConfigurationViewCache::SaveState()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    if (!project) return nullptr;
    // Emptied before the append, which keeps the list at one state; a caller that wants to hold an
    // earlier state needs its own reference to it.
    fStates.EmptyList();
    auto* state = new TBDSVSavedState;
    state->SaveState(utils);
    fStates.Append(state);
    return state;
}

void TBDSVConfigurationViewCache::RestoreState(ITBDSVSavedState* state)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    // A nil state, or one of another class, becomes nil here and is ignored.
    auto* saved = dynamic_cast<TBDSVSavedState*>(state);
    if (!utils || !saved) return;
    saved->RestoreState(this, utils, saved);
}
