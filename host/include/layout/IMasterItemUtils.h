#pragma once
// Master items and their overrides, on the utility boss: Utils<IMasterItemUtils>(). A
// master item is a page item lying directly on a layer of a master spread; it shows on
// every page whose master page holds it, unless that page overrides it.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMasterItemUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERITEMUTILS;

    virtual bool16 IsMasterItem(const UIDRef& item) const = 0;
    // The items of the list, in order, that the override command accepts (master items).
    virtual UIDList GetOverridableItems(const UIDList& items) const = 0;
    // The master items of the page's master page, in stacking order (layer by layer, back
    // to front); with `includeOverridden` kFalse only those that show on the page.
    virtual UIDList GetMasterItems(const UIDRef& page, bool16 includeOverridden = kFalse) const = 0;
    // When `item` is the local override of a master item on some page: that master item,
    // and the page in `page` when given; kInvalidUID otherwise.
    virtual UID GetOverriddenMasterItem(const UIDRef& item, UID* page = nullptr) const = 0;
};
