// The add-to-hierarchy command and its data: existing items put under a new parent.

#include "layout/AncestorWalk.h"
#include "layout/HierarchyUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Holds the command's destination in two forms: one parent with one index, or a list of parents
// with an index for each item. Whichever Set ran last decides which form the command uses.
class HierarchyCmdData : public CPMUnknown<IHierarchyCmdData> {
public:
    explicit HierarchyCmdData(IPMUnknown* boss) : CPMUnknown<IHierarchyCmdData>(boss) {}

    // Clearing the lists matters: AddToHierarchyCmd::Do picks the item-by-item form when the
    // parent list is not empty, so a list left from an earlier Set would win over this parent.
    void Set(const UIDRef& parent, int32 index) override
    {
        fParent = parent;
        fIndex = index;
        fParents = UIDList();
        fIndexes.clear();
    }
    UIDRef GetParent() const override { return fParent; }
    int32 GetIndex() const override { return fIndex; }

    // The single parent and index mirror the first entry of the lists, or become the null
    // reference and -1 when the lists are empty. Lengths are not compared here; ItemByItem does
    // that.
    void Set(const UIDList& parents, const K2Vector<int32>& indexes) override
    {
        fParents = parents;
        fIndexes = indexes;
        fParent = parents.IsEmpty() ? UIDRef::gNull : parents.GetRef(0);
        fIndex = indexes.empty() ? -1 : indexes[0];
    }
    const UIDList& GetParents() const override { return fParents; }
    const K2Vector<int32>& GetIndexes() const override { return fIndexes; }

private:
    UIDRef fParent;
    int32 fIndex = -1;
    UIDList fParents;
    K2Vector<int32> fIndexes;
};

class AddToHierarchyCmd : public Command {
public:
    explicit AddToHierarchyCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Add to Hierarchy", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IHierarchyCmdData> data(this, IID_IHIERARCHYCMDDATA);
        // A filled parent list selects the item-by-item form; otherwise the items go under one
        // parent in list order.
        if (data && !data->GetParents().IsEmpty()) return ItemByItem(data);
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        const UIDRef parentRef = data ? data->GetParent() : UIDRef::gNull;
        if (!db || items.IsEmpty() || parentRef.GetDataBase() != db) return Fail();
        InterfacePtr<IHierarchy> parent(parentRef, IID_IHIERARCHY);
        // Checked before the first item moves, so a parent that is itself listed or sits below a
        // listed item leaves the tree untouched.
        if (!parent || LiesInside(parentRef, items)) return Fail();

        // Items already under the parent before the insertion point shift it when they leave.
        int32 at = data->GetIndex();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
            if (!item) return Fail();
            const int32 current = parent->GetChildIndex(items[i]);
            // With children A B C D and index 3, moving A lowers the index to 2, removal leaves B
            // C D, and the insertion gives B C A D: A still lands in front of D.
            if (at >= 0 && current >= 0 && current < at) --at;
            if (current >= 0) parent->RemoveChild(current);
            parent->AddChild(items[i], at);
            // The next item goes right after this one, so the items keep their list order. A
            // negative index is not counted up and reaches AddChild unchanged for each item.
            if (at >= 0) ++at;
        }
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

    // Each item under its own parent: all parents are checked before anything moves.
    void ItemByItem(IHierarchyCmdData* data)
    {
        const UIDList& items = GetItemListReference();
        const UIDList& parents = data->GetParents();
        const K2Vector<int32>& indexes = data->GetIndexes();
        IDataBase* db = items.GetDataBase();
        // The three lists are read in parallel below, so they must have equal length, and parents
        // and items must share one database.
        if (!db || items.IsEmpty() || parents.GetDataBase() != db || parents.Length() != items.Length() ||
            indexes.Length() != items.Length())
            return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
            InterfacePtr<IHierarchy> parent(parents.GetRef(i), IID_IHIERARCHY);
            // The parent is tested against the whole item list, not just its own item: moving A
            // under B while B is also listed fails, even if B goes elsewhere.
            if (!item || !parent || LiesInside(parents.GetRef(i), items)) return Fail();
        }
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> parent(parents.GetRef(i), IID_IHIERARCHY);
            // The index applies to the parent's children as they stand at this item's turn, after
            // the earlier items have moved.
            int32 at = indexes[i];
            const int32 current = parent->GetChildIndex(items[i]);
            if (at >= 0 && current >= 0 && current < at) --at;
            if (current >= 0) parent->RemoveChild(current);
            parent->AddChild(items[i], at);
        }
    }

    // Whether `parent` is one of `items` or a descendant of one: the tree would get a cycle.
    static bool LiesInside(const UIDRef& parent, const UIDList& items)
    {
        // The walk starts at the parent itself, so a parent that is one of the items counts too.
        return AncestorWalk(parent, AncestorWalk::kFromItself).Find(items);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(HierarchyCmdData, kHierarchyCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(AddToHierarchyCmd, kAddToHierarchyCmdImpl)
