/*
 * Lets other modules plug in functions that copy, release and trace the content of page items, so
 * that this code need not know that content. There is a single copier, which a later SetCopier
 * replaces, while releasers and finders add up and run in the order they were registered. All of
 * them sit in one object shared by the whole process.
 */
#include "layout/PageItemContentHooks.h"

#include "layout/AncestorWalk.h"
#include "layout/IHierarchy.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

struct Hooks {
    PageItemContentHooks::CopyFn fCopier = nullptr;
    std::vector<PageItemContentHooks::ReleaseFn> fReleasers;
    std::vector<PageItemContentHooks::AffectedItemsFn> fFinders;
};

Hooks& TheHooks()
{
    // Created on the first call, so a module may register from its own static initialisers,
    // whatever order these run in.
    static Hooks hooks;
    return hooks;
}

// Without a module that knows the content, the page-item objects are copied alone;
// references to what lies outside them (a story) come out invalid.
UIDList CopyPageItemObjects(const UIDList& items, IDataBase* target)
{
    UIDList objects(items.GetDataBase());
    std::vector<int32> topIndex;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
        // These items get no copy of their own: they have no hierarchy, are already collected, or
        // lie inside another listed item. The -1 keeps their place in the result.
        if (!item || objects.Location(items[i]) >= 0 || AncestorWalk(item).Find(items)) {
            topIndex.push_back(-1);
            continue;
        }
        // Remembers where this item's tree starts in the flat list. If the first item has two
        // children, the entries are 0 for it and 3 for the next one.
        topIndex.push_back(objects.Length());
        item->GetDescendents(&objects, IID_IHIERARCHY, kTrue);
    }
    const UIDList copied =
        target && !objects.IsEmpty() ? DataBaseFactory::CopyObjects(objects, target) : UIDList(target);
    UIDList copies(target);
    // Gives one entry per input item, in input order, with kInvalidUID where nothing was copied.
    // Looking up by index relies on the copies coming back in the order of objects.
    for (int32 index : topIndex) copies.Append(index < 0 || index >= copied.Length() ? kInvalidUID : copied[index]);
    return copies;
}

}  // namespace

namespace PageItemContentHooks {

void SetCopier(CopyFn copier)
{
    // Passing nullptr brings back the plain object copy in Copy.
    TheHooks().fCopier = copier;
}

void AddReleaser(ReleaseFn releaser)
{
    // Null is dropped here because Release calls each entry without testing it.
    if (releaser) TheHooks().fReleasers.push_back(releaser);
}

void AddAffectedItemsFinder(AffectedItemsFn finder)
{
    if (finder) TheHooks().fFinders.push_back(finder);
}

UIDList Copy(const UIDList& items, IDataBase* target)
{
    CopyFn copier = TheHooks().fCopier;
    return copier ? copier(items, target) : CopyPageItemObjects(items, target);
}

void Release(const UIDRef& object)
{
    for (ReleaseFn releaser : TheHooks().fReleasers) releaser(object);
}

void FindAffectedItems(const UIDRef& changed, UIDList* items)
{
    for (AffectedItemsFn finder : TheHooks().fFinders) finder(changed, items);
}

}  // namespace PageItemContentHooks
