#pragma once
// The action IDs of one dynamic menu's range, handed out in order to every item a rebuild
// adds (entries, separators, folder submenus and the fixed entries alike) and never one
// past the range's end: an ID beyond it would belong to another menu and no rebuild would
// remove it.

#include "base/UID.h"

class ITBUIPanelMenuUtils;

class TBUIDynamicActionRange {
public:
    TBUIDynamicActionRange(ActionID first, ActionID last) : fFirst(first), fLast(last), fNext(first.Get()) {}

    // The next free ID in `id`; false, with nothing taken, once the range is used up.
    bool Take(ActionID& id);
    // Whether `count` more IDs remain.
    bool HasRoom(uint32 count = 1) const;
    uint32 CountTaken() const { return static_cast<uint32>(fNext - fFirst.Get()); }
    bool Contains(ActionID id) const { return fFirst.Get() <= id.Get() && id.Get() <= fLast.Get(); }
    ActionID GetFirst() const { return fFirst; }
    ActionID GetLast() const { return fLast; }

    // Every action and menu item of the whole range removed, as a rebuild starts; the next
    // Take answers the first ID again.
    void Clear(const ITBUIPanelMenuUtils* utils);

private:
    ActionID fFirst;
    ActionID fLast;
    uint64 fNext;
};
