/*
 * Answers whether page items are hidden and shows or hides them through a command. Two readings of
 * the flag live side by side: IsHidden takes the ancestors into account, while CanShow and CanHide
 * look at the flag of each listed item alone. Nothing here writes the flag directly; Show and Hide
 * both go through Process.
 */
#include "layout/IPageItemVisibilityFacade.h"

#include "layout/AncestorWalk.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemVisibility.h"
#include "layout/PageItemCommandUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// An item without the visibility interface counts as visible.
bool16 OwnFlag(const UIDRef& item)
{
    InterfacePtr<IPageItemVisibility> visibility(item, IID_IPAGEITEMVISIBILITY);
    return visibility ? visibility->IsHidden() : kFalse;
}

class PageItemVisibilityFacade : public CPMUnknown<IPageItemVisibilityFacade> {
public:
    explicit PageItemVisibilityFacade(IPMUnknown* boss) : CPMUnknown<IPageItemVisibilityFacade>(boss) {}

    bool16 IsHidden(const UIDRef& item) const override
    {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) return OwnFlag(item);
        // Starts at the item itself and stops at the first hidden ancestor. An unflagged child of
        // a hidden group is therefore hidden, yet CanShow is false for it.
        for (AncestorWalk up(hierarchy, AncestorWalk::kFromItself); up; up.Next())
            if (OwnFlag(::GetUIDRef(up.Get()))) return kTrue;
        return kFalse;
    }

    bool16 CanShow(const UIDList& items) const override { return AnyWithFlag(items, kTrue); }
    bool16 CanHide(const UIDList& items) const override { return AnyWithFlag(items, kFalse); }

    ErrorCode Show(const UIDList& items) override { return Process(items, kTrue); }
    ErrorCode Hide(const UIDList& items) override { return Process(items, kFalse); }

private:
    static bool16 AnyWithFlag(const UIDList& items, bool16 hidden)
    {
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IPageItemVisibility> visibility(items.GetRef(i), IID_IPAGEITEMVISIBILITY);
            // One match is enough, so a mixed list can be both shown and hidden; an empty list can
            // be neither.
            if (visibility && visibility->IsHidden() == hidden) return kTrue;
        }
        return kFalse;
    }

    static ErrorCode Process(const UIDList& items, bool16 show)
    {
        InterfacePtr<ICommand> command(PageItemCommandUtils::CreateShowHidePageItemsCmd(items, show));
        if (!command) return kFailure;
        return CmdUtils::ProcessCommand(command);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PageItemVisibilityFacade, kPageItemVisibilityFacadeImpl)
