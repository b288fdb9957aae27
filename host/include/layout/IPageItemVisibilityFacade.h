#pragma once
// Showing and hiding page items, on the utility boss: Utils<IPageItemVisibilityFacade>().
// An item is hidden when it or a group around it is hidden (layers are shown and hidden
// on their own: IDocumentLayer).

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPageItemVisibilityFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMVISIBILITYFACADE;

    virtual bool16 IsHidden(const UIDRef& item) const = 0;
    // Whether Show (Hide) would change something: an item of the list is hidden (shown) by
    // its own flag.
    virtual bool16 CanShow(const UIDList& items) const = 0;
    virtual bool16 CanHide(const UIDList& items) const = 0;
    // One undoable command each (kShowHidePageItemsCmdBoss); its error code.
    virtual ErrorCode Show(const UIDList& items) = 0;
    virtual ErrorCode Hide(const UIDList& items) = 0;
};
