/*
 * Stores one persistent lock flag for its object, unlocked by default, and marks the object dirty
 * only when the flag really changes.
 */
#include "layout/IPageItemLock.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class PageItemLock : public CPMUnknown<IPageItemLock> {
public:
    explicit PageItemLock(IPMUnknown* boss) : CPMUnknown<IPageItemLock>(boss) {}

    bool16 IsLocked() const override { return fLocked; }
    void SetLocked(bool16 locked) override
    {
        // bool16 can hold other non-zero values. Without this, 2 would differ from a stored kTrue
        // and count as a change.
        locked = locked ? kTrue : kFalse;
        if (locked == fLocked) return;
        PreDirty();
        fLocked = locked;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fLocked); }

private:
    bool16 fLocked = kFalse;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PageItemLock, kPageItemLockImpl)
