#include "TBDSVFlushCacheCmd.h"

#include "ITBDSVCache.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVFlushCacheCmd, kTBDSVFlushCacheCmdImpl)

TBDSVFlushCacheCmd::TBDSVFlushCacheCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

// A view without a cache leaves the error code as it was.
void TBDSVFlushCacheCmd::Do()
{
    InterfacePtr<ITBDSVCache> cache(TBDSVCommandUtils::QueryViewPart<ITBDSVCache>(this));
    if (!cache) return;
    cache->Flush();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
