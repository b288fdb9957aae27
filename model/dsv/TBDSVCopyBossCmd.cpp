/*
 * Copies a view's options by cloning seven parts in turn from item 0 of the item list onto item 1.
 * A small template fetches the same interface on both views and lets the destination's part clone
 * the source's. The global error code tells the caller whether all seven went through.
 */
#include "TBDSVCopyBossCmd.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBDSVCopyBossCmd, kTBDSVCopyBossCmdImpl)

namespace {

// Clones the source's part of `I` into the destination's; false when either lacks it.
template <class I>
bool CopyPart(const UIDRef& source, const UIDRef& destination)
{
    // The type alone picks the part, so each type used here must declare a kDefaultIID.
    InterfacePtr<I> from(source, I::kDefaultIID);
    InterfacePtr<I> to(destination, I::kDefaultIID);
    if (!from || !to) return false;
    to->Clone(from);
    return true;
}

}  // namespace

TBDSVCopyBossCmd::TBDSVCopyBossCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVCopyBossCmd::Do()
{
    const UIDList& items = GetItemListReference();
    // Checked before any part is touched, so a list with one item or an invalid UID leaves both
    // views as they were.
    if (items.Length() < 2 || items.At(0) == kInvalidUID || items.At(1) == kInvalidUID) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    const UIDRef source = items.GetRef(0);
    const UIDRef destination = items.GetRef(1);
    // In this order; a part missing on either view stops the copy, the parts before it copied.
    const bool copied = CopyPart<ITBDSVSortOptions>(source, destination) &&
                        CopyPart<ITBDSVAdvancedFilterOptions>(source, destination) &&
                        CopyPart<ITBDSVFilterList>(source, destination) &&
                        CopyPart<ITBDSVFilter>(source, destination) && CopyPart<ITBDSVCache>(source, destination) &&
                        CopyPart<ITBDSVFieldViewList>(source, destination) &&
                        CopyPart<ITBDSVGroupOptions>(source, destination);
    // A destination without ITBDSVFilter, for example, ends with sort options, status filters and
    // filter list copied and kFailure set.
    ErrorUtils::PMSetGlobalErrorCode(copied ? kSuccess : kFailure);
}
