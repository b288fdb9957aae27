#include "layout/IMasterItemUtils.h"

#include "LayoutStructure.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"

#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

class MasterItemUtils : public CPMUnknown<IMasterItemUtils> {
public:
    explicit MasterItemUtils(IPMUnknown* boss) : CPMUnknown<IMasterItemUtils>(boss) {}

    bool16 IsMasterItem(const UIDRef& item) const override
    {
        if (!LayoutStructure::IsPageItem(item)) return kFalse;
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        InterfacePtr<ISpreadLayer> layer(item.GetDataBase(), hierarchy->GetParentUID(), IID_ISPREADLAYER);
        if (!layer || layer->IsPagesLayer()) return kFalse;
        return LayoutStructure::IsMasterSpread(UIDRef(item.GetDataBase(), hierarchy->GetSpreadUID())) ? kTrue : kFalse;
    }

    UIDList GetOverridableItems(const UIDList& items) const override
    {
        UIDList overridable(items.GetDataBase());
        for (int32 i = 0; i < items.Length(); ++i)
            if (IsMasterItem(items.GetRef(i))) overridable.Append(items[i]);
        return overridable;
    }

    UIDList GetMasterItems(const UIDRef& page, bool16 includeOverridden) const override
    {
        IDataBase* db = page.GetDataBase();
        UIDList items(db);
        InterfacePtr<IMasterPage> masterPage(page, IID_IMASTERPAGE);
        const UID master = masterPage ? masterPage->GetMasterPageUID() : kInvalidUID;
        Utils<ILayoutUtils> layoutUtils;
        if (!master.IsValid() || !layoutUtils) return items;
        InterfacePtr<IMasterOverrideList> overrides(page, IID_IMASTEROVERRIDELIST);
        const UIDList candidates = LayoutStructure::GetTopLevelItems(UIDRef(db, masterPage->GetMasterSpreadUID()));
        for (int32 i = 0; i < candidates.Length(); ++i) {
            InterfacePtr<IHierarchy> item(candidates.GetRef(i), IID_IHIERARCHY);
            if (!item || layoutUtils->GetOwnerPageUID(item) != master) continue;
            if (!includeOverridden && overrides && overrides->IsOverridden(candidates[i])) continue;
            items.Append(candidates[i]);
        }
        return items;
    }

    UID GetOverriddenMasterItem(const UIDRef& item, UID* page) const override
    {
        if (page) *page = kInvalidUID;
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        InterfacePtr<ISpread> spread(item.GetDataBase(), hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID,
                                     IID_ISPREAD);
        for (int32 i = 0; spread && item.GetUID().IsValid() && i < spread->GetNumPages(); ++i) {
            InterfacePtr<IMasterOverrideList> overrides(item.GetDataBase(), spread->GetNthPageUID(i),
                                                        IID_IMASTEROVERRIDELIST);
            const int32 n = overrides ? overrides->FindOverrideItem(item.GetUID()) : -1;
            if (n < 0) continue;
            if (page) *page = spread->GetNthPageUID(i);
            return overrides->GetNthMasterItem(n);
        }
        return kInvalidUID;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MasterItemUtils, kMasterItemUtilsImpl)
