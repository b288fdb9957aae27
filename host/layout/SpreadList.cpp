#include "layout/ISpreadList.h"

#include "XferUIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class SpreadList : public CPMUnknown<ISpreadList> {
public:
    explicit SpreadList(IPMUnknown* boss) : CPMUnknown<ISpreadList>(boss) {}

    int32 GetSpreadCount() const override { return fSpreads.Length(); }
    UID GetNthSpreadUID(int32 index) const override
    {
        return index >= 0 && index < fSpreads.Length() ? fSpreads[index] : kInvalidUID;
    }
    int32 GetSpreadIndex(UID spread) const override { return spread.IsValid() ? fSpreads.Location(spread) : -1; }

    void InsertSpread(UID spread, int32 at) override
    {
        PreDirty();
        InsertUID(fSpreads, spread, at);
    }
    void RemoveSpread(int32 index) override
    {
        if (index < 0 || index >= fSpreads.Length()) return;
        PreDirty();
        fSpreads.Remove(index);
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { XferUIDs(stream, fSpreads); }

private:
    K2Vector<UID> fSpreads;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(SpreadList, kSpreadListImpl)
