/*
 * Keeps two independent locks of an object, both off at first, and stores them with it. Both
 * setters go through one helper, which marks the object as changing only when the value really
 * differs.
 */
#include "text/IItemLockData.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class ItemLockData : public CPMUnknown<IItemLockData> {
public:
    explicit ItemLockData(IPMUnknown* boss) : CPMUnknown<IItemLockData>(boss) {}

    bool16 GetInsertLock() const override { return fInsertLock; }
    bool16 GetAttributeLock() const override { return fAttributeLock; }
    void SetInsertLock(bool16 locked) override { Set(fInsertLock, locked); }
    void SetAttributeLock(bool16 locked) override { Set(fAttributeLock, locked); }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // The order is the stored format: insert lock first, then attribute lock, for reading and
        // writing alike.
        stream->XferBool(fInsertLock);
        stream->XferBool(fAttributeLock);
    }

private:
    void Set(bool16& lock, bool16 locked)
    {
        // Any nonzero value becomes kTrue, so the comparison below cannot take two forms of true
        // for a change.
        locked = locked ? kTrue : kFalse;
        if (locked == lock) return;
        // Called before the assignment, while the old value still stands.
        PreDirty();
        lock = locked;
    }

    bool16 fInsertLock = kFalse;
    bool16 fAttributeLock = kFalse;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ItemLockData, kItemLockDataImpl)
