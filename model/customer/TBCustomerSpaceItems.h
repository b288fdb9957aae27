#pragma once
// What the customers' space reports measure alike: the frame showing a field, the outermost
// group around it, the page that owns it, the page items of a spread and their bounds (path
// bounds in points of the item's spread: only items of one spread are ever compared).

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <functional>
#include <map>
#include <vector>

class ISpreadLayer;
class ITextModel;

namespace TBCustomerSpaceItems {

// Where a field's frame lies: its page, named as the page list displays it.
struct Placement {
    int32 fPageIndex = -1;
    PMString fPageName;
    PMRect fPageBounds;
    UID fSpread;
};

PMRect Bounds(const UIDRef& item);
// The frame showing the story's index; a null reference in overset text.
UIDRef QueryTextFrameUIDRef(ITextModel* story, int32 index);
// The item itself, or the outermost of the unbroken chain of groups around it.
UIDRef OutermostGroup(const UIDRef& item);
// What Place found for each page: the page list's index and names are looked up by walking
// it, once per page is enough for a run.
using PageCache = std::map<UID, Placement>;

// False when the frame lies on no page, or its page has no geometry.
bool16 Place(const UIDRef& frame, Placement& placement, PageCache& pages);
// The page list's index of the item's page, or -1.
int32 GetPageIndex(const UIDRef& item);
// The top-level items of the spread's layers that `skipLayer` lets through, then, from the
// last to the first, their descendants, each once; text-frame internals are no page items.
std::vector<UID> CollectItems(const UIDRef& spread, const std::function<bool16(ISpreadLayer*)>& skipLayer);
// The text of `text` without its first "$" and every ",", as a number; 0 without a "$".
PMReal ReadPrice(const PMString& text);

}  // namespace TBCustomerSpaceItems
