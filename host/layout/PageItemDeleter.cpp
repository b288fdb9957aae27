/*
 * Narrows a list of page items to the outermost ones, expands those to whole trees and removes the
 * trees from the database. The order within Delete matters: the content hooks and override lists
 * are dealt with while every object still exists, then the top items leave their parents, and the
 * objects go last.
 */
#include "PageItemDeleter.h"

#include "LayoutStructure.h"
#include "layout/AncestorWalk.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemContentHooks.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

namespace PageItemDeleter {

UIDList GetTopMost(const UIDList& items)
{
    UIDList topMost(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) {
        // For a group G that contains A, the list A, G, G comes down to G: A is dropped for its
        // listed ancestor, the second G as a repeat.
        if (topMost.Location(items[i]) >= 0 || AncestorWalk(items.GetRef(i)).Find(items)) continue;
        topMost.Append(items[i]);
    }
    return topMost;
}

UIDList GetSubtrees(const UIDList& topMost)
{
    UIDList all(topMost.GetDataBase());
    for (int32 i = 0; i < topMost.Length(); ++i) {
        InterfacePtr<IHierarchy> item(topMost.GetRef(i), IID_IHIERARCHY);
        if (item) {
            item->GetDescendents(&all, IID_IHIERARCHY, kTrue);
        } else {
            // An object without a hierarchy stands for itself, so Delete still removes it.
            all.Append(topMost[i]);
        }
    }
    return all;
}

void Delete(const UIDList& topMost)
{
    IDataBase* db = topMost.GetDataBase();
    if (!db) return;
    const UIDList all = GetSubtrees(topMost);
    for (int32 i = 0; i < all.Length(); ++i) PageItemContentHooks::Release(all.GetRef(i));
    for (int32 i = 0; i < all.Length(); ++i) LayoutStructure::ForgetOverridesOf(db, all[i]);
    for (int32 i = 0; i < topMost.Length(); ++i) {
        InterfacePtr<IHierarchy> item(topMost.GetRef(i), IID_IHIERARCHY);
        // Only the top items are unlinked, since everything below them is deleted along with its
        // parent. An item without a parent skips this step.
        InterfacePtr<IHierarchy> parent(item ? item->QueryParent() : nullptr);
        if (parent) parent->RemoveChild(parent->GetChildIndex(topMost[i]));
    }
    // Innermost first, so that no object outlives what it lies in.
    for (int32 i = all.Length() - 1; i >= 0; --i)
        if (db->IsValidUID(all[i])) db->DeleteUID(all[i]);
}

}  // namespace PageItemDeleter
