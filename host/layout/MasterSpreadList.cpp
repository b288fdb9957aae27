#include "layout/IMasterSpreadList.h"

#include "layout/IMasterSpread.h"

#include "XferUIDs.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

class MasterSpreadList : public CPMUnknown<IMasterSpreadList> {
public:
    explicit MasterSpreadList(IPMUnknown* boss) : CPMUnknown<IMasterSpreadList>(boss) {}

    int32 GetMasterSpreadCount() const override { return fMasters.Length(); }
    UID GetNthMasterSpreadUID(int32 index) const override
    {
        return index >= 0 && index < fMasters.Length() ? fMasters[index] : kInvalidUID;
    }
    int32 GetMasterSpreadIndex(UID masterSpread) const override
    {
        return masterSpread.IsValid() ? fMasters.Location(masterSpread) : -1;
    }

    UID FindMasterSpread(const PMString& prefix, const PMString& baseName, int32 from, bool16 ignoreCase) const override
    {
        IDataBase* db = ::GetDataBase(this);
        const bool caseSensitive = !ignoreCase;
        for (int32 i = std::max(from, 0); db && i < fMasters.Length(); ++i) {
            InterfacePtr<IMasterSpread> master(db, fMasters[i], IID_IMASTERSPREAD);
            if (!master || !master->GetPrefix().IsEqual(prefix, caseSensitive)) continue;
            if (baseName.IsEmpty() || master->GetBaseName().IsEqual(baseName, caseSensitive)) return fMasters[i];
        }
        return kInvalidUID;
    }

    void InsertMasterSpread(UID masterSpread, int32 at) override
    {
        PreDirty();
        InsertUID(fMasters, masterSpread, at);
    }
    void RemoveMasterSpread(int32 index) override
    {
        if (index < 0 || index >= fMasters.Length()) return;
        PreDirty();
        fMasters.Remove(index);
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { XferUIDs(stream, fMasters); }

private:
    K2Vector<UID> fMasters;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(MasterSpreadList, kMasterSpreadListImpl)
