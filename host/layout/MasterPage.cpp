#include "layout/IMasterPage.h"

#include "layout/ISpread.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class MasterPage : public CPMUnknown<IMasterPage> {
public:
    explicit MasterPage(IPMUnknown* boss) : CPMUnknown<IMasterPage>(boss) {}

    UID GetMasterSpreadUID() const override { return fMasterSpread; }
    int32 GetMasterPageIndex() const override { return fIndex; }
    UID GetMasterPageUID() const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !fMasterSpread.IsValid() || !db->IsValidUID(fMasterSpread)) return kInvalidUID;
        InterfacePtr<ISpread> spread(db, fMasterSpread, IID_ISPREAD);
        return spread ? spread->GetNthPageUID(fIndex) : kInvalidUID;
    }

    void SetMasterPage(UID masterSpread, int32 index) override
    {
        if (!masterSpread.IsValid()) index = 0;
        if (masterSpread == fMasterSpread && index == fIndex) return;
        PreDirty();
        fMasterSpread = masterSpread;
        fIndex = index;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fMasterSpread);
        stream->XferInt32(fIndex);
    }

private:
    UID fMasterSpread;
    int32 fIndex = 0;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(MasterPage, kMasterPageImpl)
