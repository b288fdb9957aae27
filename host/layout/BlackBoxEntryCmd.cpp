/*
 * Adds or removes one keyed entry on each item of the command's list. The data object holds the
 * key, the bytes and which of the two to do; it is filled before the command runs, and Do passes
 * the change to each item's entry data.
 */
#include "layout/IBlackBoxData.h"
#include "layout/IBlackBoxEntryCmdData.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class BlackBoxEntryCmdData : public CPMUnknown<IBlackBoxEntryCmdData> {
public:
    explicit BlackBoxEntryCmdData(IPMUnknown* boss) : CPMUnknown<IBlackBoxEntryCmdData>(boss) {}

    void SetAdd(uint32 key, const std::vector<uint8>& bytes) override
    {
        fKey = key;
        fBytes = bytes;
        fRemove = false;
    }
    // Drops bytes left from an earlier SetAdd; the flag, not empty bytes, marks a removal, since
    // an empty entry can be added.
    void SetRemove(uint32 key) override
    {
        fKey = key;
        fBytes.clear();
        fRemove = true;
    }
    uint32 GetKey() const override { return fKey; }
    const std::vector<uint8>& GetBytes() const override { return fBytes; }
    bool IsRemove() const override { return fRemove; }

private:
    uint32 fKey = 0;
    std::vector<uint8> fBytes;
    bool fRemove = false;
};

class BlackBoxEntryCmd : public Command {
public:
    explicit BlackBoxEntryCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override
    {
        // The name follows the data at the time of the call, and reads as an addition when there
        // is no data.
        InterfacePtr<IBlackBoxEntryCmdData> data(this, IID_IBLACKBOXENTRYCMDDATA);
        const bool remove = data && data->IsRemove();
        return PMString(remove ? "Remove Data" : "Add Data", PMString::kDontTranslateDuringCall);
    }

    void Do() override
    {
        InterfacePtr<IBlackBoxEntryCmdData> data(this, IID_IBLACKBOXENTRYCMDDATA);
        const UIDList& items = GetItemListReference();
        // An empty item list counts as a failure, not as nothing to do.
        if (!data || items.IsEmpty()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IBlackBoxData> entries(items.GetRef(i), IID_IBLACKBOXDATA);
            // The processor reverts the items already changed.
            if (!entries) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
            // Removing a key that an item does not have is no error: RemoveEntry's result is
            // ignored, so items with and without the entry can be listed together.
            if (data->IsRemove())
                entries->RemoveEntry(data->GetKey());
            else
                entries->SetEntry(data->GetKey(), data->GetBytes());
        }
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(BlackBoxEntryCmdData, kBlackBoxEntryCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(BlackBoxEntryCmd, kBlackBoxEntryCmdImpl)
