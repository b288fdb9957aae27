#include "layout/IMasterOverrideList.h"

#include "XferUIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

// Two parallel lists; on a command boss PreDirty does nothing, so one class serves both uses.
class MasterOverrideList : public CPMUnknown<IMasterOverrideList> {
public:
    explicit MasterOverrideList(IPMUnknown* boss) : CPMUnknown<IMasterOverrideList>(boss) {}

    int32 GetOverrideCount() const override { return fMasters.Length(); }
    void GetNthOverride(int32 n, UID* masterItem, UID* overrideItem) const override
    {
        if (masterItem) *masterItem = GetNthMasterItem(n);
        if (overrideItem) *overrideItem = GetNthOverrideItem(n);
    }
    UID GetNthMasterItem(int32 n) const override { return InRange(n) ? fMasters[n] : kInvalidUID; }
    UID GetNthOverrideItem(int32 n) const override { return InRange(n) ? fOverrides[n] : kInvalidUID; }
    int32 FindMasterItem(UID masterItem) const override
    {
        return masterItem.IsValid() ? fMasters.Location(masterItem) : -1;
    }
    int32 FindOverrideItem(UID overrideItem) const override
    {
        return overrideItem.IsValid() ? fOverrides.Location(overrideItem) : -1;
    }
    bool16 IsOverridden(UID masterItem) const override { return FindMasterItem(masterItem) >= 0 ? kTrue : kFalse; }
    UID GetOverrideItem(UID masterItem) const override { return GetNthOverrideItem(FindMasterItem(masterItem)); }

    void AddOverride(UID masterItem, UID overrideItem) override
    {
        if (!masterItem.IsValid()) return;
        PreDirty();
        fMasters.push_back(masterItem);
        fOverrides.push_back(overrideItem);
    }
    void RemoveOverride(UID masterItem) override
    {
        for (int32 n = FindMasterItem(masterItem); n >= 0; n = FindMasterItem(masterItem)) {
            PreDirty();
            fMasters.Remove(n);
            fOverrides.Remove(n);
        }
    }
    void SetNthOverrideItem(int32 n, UID overrideItem) override
    {
        if (!InRange(n) || fOverrides[n] == overrideItem) return;
        PreDirty();
        fOverrides[n] = overrideItem;
    }
    void Clear() override
    {
        if (fMasters.empty()) return;
        PreDirty();
        fMasters.clear();
        fOverrides.clear();
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        XferUIDs(stream, fMasters);
        XferUIDs(stream, fOverrides);
        if (stream->IsReading() && fOverrides.Length() != fMasters.Length()) fOverrides.resize(fMasters.size());
    }

private:
    bool InRange(int32 n) const { return n >= 0 && n < fMasters.Length(); }

    K2Vector<UID> fMasters;
    K2Vector<UID> fOverrides;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(MasterOverrideList, kMasterOverrideListImpl)
