/*
 * Answers yes-or-no questions about what an item is, from its class, its frame data or its lock,
 * and changes nothing. Apart from IsPageItem, which passes the question on, an item that lacks the
 * interface or class asked about simply gets kFalse.
 */
#include "layout/IPageItemTypeUtils.h"

#include "LayoutStructure.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IPageItemLock.h"

#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class PageItemTypeUtils : public CPMUnknown<IPageItemTypeUtils> {
public:
    explicit PageItemTypeUtils(IPMUnknown* boss) : CPMUnknown<IPageItemTypeUtils>(boss) {}

    bool16 IsGroup(const UIDRef& item) const override
    {
        IDataBase* db = item.GetDataBase();
        // Compares the exact class. The database and UID are tested first, so GetClass is not
        // called for a null reference.
        return db && item.GetUID().IsValid() && db->GetClass(item.GetUID()) == kGroupItemBoss ? kTrue : kFalse;
    }

    bool16 IsTextFrame(const UIDRef& item) const override
    {
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        return frame && frame->IsTextFrame() ? kTrue : kFalse;
    }

    bool16 IsGraphicFrame(const UIDRef& item) const override
    {
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        // Text frames are ruled out explicitly, so no item is both a text frame and a graphic
        // frame.
        return frame && frame->HasContent() && !frame->IsTextFrame() ? kTrue : kFalse;
    }

    bool16 IsEmptyFrame(const UIDRef& item) const override
    {
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        // An item without frame data is not an empty frame: a missing interface and missing
        // content give different answers.
        return frame && !frame->HasContent() ? kTrue : kFalse;
    }

    bool16 IsPageItem(const UIDRef& item) const override { return LayoutStructure::IsPageItem(item) ? kTrue : kFalse; }

    // Looks at the item's own lock only; a locked parent does not count.
    bool16 IsLocked(const UIDRef& item) const override
    {
        InterfacePtr<IPageItemLock> lock(item, IID_IPAGEITEMLOCK);
        return lock && lock->IsLocked() ? kTrue : kFalse;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PageItemTypeUtils, kPageItemTypeUtilsImpl)
