#include "TBUIDynamicActionRange.h"

#include "ITBUIPanelMenuUtils.h"

bool TBUIDynamicActionRange::Take(ActionID& id)
{
    if (!HasRoom()) return false;
    id = ActionID(static_cast<uint32>(fNext++));
    return true;
}

bool TBUIDynamicActionRange::HasRoom(uint32 count) const
{
    // An empty range (first above last) has no room at all.
    return fFirst.Get() <= fLast.Get() && fNext + count <= uint64{fLast.Get()} + 1;
}

void TBUIDynamicActionRange::Clear(const ITBUIPanelMenuUtils* utils)
{
    if (utils) utils->RemoveDynamicActions(fFirst, fLast);
    fNext = fFirst.Get();
}
