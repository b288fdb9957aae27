// Commands that set page items' own flags: hidden and locked.

#include "layout/IPageItemLock.h"
#include "layout/IPageItemVisibility.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Shows or hides the items in the list according to the command's boolean: true shows them. An
// empty list changes nothing.
class ShowHidePageItemsCmd : public Command {
public:
    explicit ShowHidePageItemsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    // The name follows the flag, so it is right only once the flag has been set; without the flag
    // interface it reads "Hide".
    PMString CreateName() override
    {
        InterfacePtr<IBoolData> show(this, IID_IBOOLDATA);
        return PMString(show && show->Get() ? "Show" : "Hide", PMString::kDontTranslateDuringCall);
    }

    void Do() override
    {
        InterfacePtr<IBoolData> show(this, IID_IBOOLDATA);
        const UIDList& items = GetItemListReference();
        // All items are checked before any is changed, so one item without a visibility interface
        // fails the command and leaves the others as they were.
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemVisibility> visibility(items.GetRef(i), IID_IPAGEITEMVISIBILITY);
            if (!show || !visibility) return Fail();
        }
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemVisibility> visibility(items.GetRef(i), IID_IPAGEITEMVISIBILITY);
            // The flag says "show" while the item stores "hidden", hence the reversal.
            visibility->SetHidden(show->Get() ? kFalse : kTrue);
        }
    }
};

// The counterpart for locking, built the same way: true locks, false unlocks.
class LockPageItemsCmd : public Command {
public:
    explicit LockPageItemsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override
    {
        InterfacePtr<IBoolData> lock(this, IID_IBOOLDATA);
        return PMString(lock && lock->Get() ? "Lock" : "Unlock", PMString::kDontTranslateDuringCall);
    }

    void Do() override
    {
        InterfacePtr<IBoolData> lock(this, IID_IBOOLDATA);
        const UIDList& items = GetItemListReference();
        // Checks everything first, so that a failure cannot leave some items locked and others
        // not. The second loop relies on this and does not test its pointers.
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemLock> itemLock(items.GetRef(i), IID_IPAGEITEMLOCK);
            if (!lock || !itemLock) return Fail();
        }
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemLock> itemLock(items.GetRef(i), IID_IPAGEITEMLOCK);
            // Here flag and stored state mean the same, so the value is passed on unreversed.
            itemLock->SetLocked(lock->Get());
        }
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ShowHidePageItemsCmd, kShowHidePageItemsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(LockPageItemsCmd, kLockPageItemsCmdImpl)
