#include "layout/IMasterPageTransform.h"

#include "LayoutStructure.h"
#include "layout/IMasterPage.h"
#include "layout/ITransform.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Worked out from the two pages' places, so it follows every move of either page.
class MasterPageTransform : public CPMUnknown<IMasterPageTransform> {
public:
    explicit MasterPageTransform(IPMUnknown* boss) : CPMUnknown<IMasterPageTransform>(boss) {}

    PMMatrix GetMasterToPageMatrix() const override
    {
        InterfacePtr<IMasterPage> masterPage(this, IID_IMASTERPAGE);
        IDataBase* db = ::GetDataBase(this);
        const UID master = masterPage ? masterPage->GetMasterPageUID() : kInvalidUID;
        if (!db || !master.IsValid()) return PMMatrix();
        return LayoutStructure::GetInnerToSpread(UIDRef(db, master)).Inverse() *
               LayoutStructure::GetInnerToSpread(::GetUIDRef(this));
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MasterPageTransform, kMasterPageTransformImpl)
