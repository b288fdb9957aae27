#pragma once
// What kind of page item an object is, on the utility boss: Utils<IPageItemTypeUtils>().
// Every test answers kFalse for an object that is no page item.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPageItemTypeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMTYPEUTILS;

    virtual bool16 IsGroup(const UIDRef& item) const = 0;
    // A frame showing text (its content is a multi-column text frame).
    virtual bool16 IsTextFrame(const UIDRef& item) const = 0;
    // A frame holding content other than text (an image, a page item).
    virtual bool16 IsGraphicFrame(const UIDRef& item) const = 0;
    // A frame holding nothing.
    virtual bool16 IsEmptyFrame(const UIDRef& item) const = 0;
    // A spline item or a group: something that lies on a spread layer or in another item.
    virtual bool16 IsPageItem(const UIDRef& item) const = 0;
    virtual bool16 IsLocked(const UIDRef& item) const = 0;
};
