#include "TBDSVUpdateCacheCmd.h"

#include "ITBDSVCache.h"
#include "TBDSVCommandUtils.h"
#include "TBDSVFilterRowsInvalHandler.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVUpdateCacheCmd, kTBDSVUpdateCacheCmdImpl)

TBDSVUpdateCacheCmd::TBDSVUpdateCacheCmd(IPMUnknown* boss) : Command(boss)
{
    // The cache follows the rows that a sort, filter or search has just made: it belongs to
    // that step, and a step of its own would be what the user undoes instead.
    SetUndoability(kAutoUndo);
}

// Nothing to cache is no failure: the command always succeeds.
void TBDSVUpdateCacheCmd::Do()
{
    InterfacePtr<ITBDSVCache> cache(TBDSVCommandUtils::QueryViewPart<ITBDSVCache>(this));
    InterfacePtr<IIntData> state(this, IID_IINTDATA);
    // Rows that could not be written give the cache no state: it would claim rows it lacks.
    if (cache && cache->Save() && state) cache->SetState(static_cast<int16>(state->Get()));
    // Rows kept for good (a locked view, rows dropped in) are rows the user put there:
    // undone or redone, the rows follow the cache the step restores.
    if (cache && state && state->Get() == 1) {
        const UIDRef view = TBDSVCommandUtils::GetView(this);
        if (TBDSVFilterRowsInvalHandler* rows = TBDSVFilterRowsInvalHandler::Get(view))
            rows->AddView(view, TBDSVCommandUtils::Change::kCachedRows);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
