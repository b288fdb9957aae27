// Grouping and ungrouping, and the group command's data.

#include "LayoutStructure.h"
#include "layout/AncestorWalk.h"
#include "layout/HierarchyUtils.h"
#include "layout/IGroupCmdData.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadLayer.h"
#include "layout/LayoutIDs.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Carries the items to group as a list that this object owns.
class GroupCmdData : public CPMUnknown<IGroupCmdData> {
public:
    explicit GroupCmdData(IPMUnknown* boss) : CPMUnknown<IGroupCmdData>(boss) {}

    // Takes ownership: the list must come from `new` and the caller must not delete it. A list set
    // earlier is deleted, and null clears it.
    void Set(UIDList* items) override { fItems.reset(items); }
    const UIDList* GetItemList() const override { return fItems.get(); }

private:
    std::unique_ptr<UIDList> fItems;
};

// Members come from a spread layer or a group: frame contents and anchored items stay with
// what holds them.
bool CanBeMember(const UIDRef& item)
{
    if (!LayoutStructure::IsPageItem(item)) return false;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    const UIDRef parent(item.GetDataBase(), hierarchy->GetParentUID());
    if (!parent.GetUID().IsValid()) return false;
    if (item.GetDataBase()->GetClass(parent.GetUID()) == kGroupItemBoss) return true;
    InterfacePtr<ISpreadLayer> layer(parent, IID_ISPREADLAYER);
    // Items directly on a spread's pages layer are refused; other spread layers qualify.
    return layer && !layer->IsPagesLayer();
}

// Puts the items into a new group. They are checked and sorted first, and the database is changed
// only once no check can fail any more.
class GroupCmd : public Command {
public:
    explicit GroupCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Group", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IGroupCmdData> data(this, IID_IGROUPCMDDATA);
        const UIDList* given = data ? data->GetItemList() : nullptr;
        // The command's data wins when it holds a non-empty list; otherwise the item list is used.
        // This is a copy, since the item list is replaced at the end of Do.
        const UIDList items = given && !given->IsEmpty() ? *given : GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (!db || items.IsEmpty()) return Fail();

        // Stacking path and UID of each member, in that order, so that sorting compares the paths
        // first.
        std::vector<std::pair<std::vector<int32>, UID>> members;
        UID spread;
        for (int32 i = 0; i < items.Length(); ++i) {
            const UIDRef item = items.GetRef(i);
            // An item inside another listed item is refused: it would have to be a member of the
            // group and of that other item at once.
            if (!CanBeMember(item) || AncestorWalk(item).Find(items)) return Fail();
            InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
            // Members must share one spread; the first item decides which.
            if (spread.IsValid() && hierarchy->GetSpreadUID() != spread) return Fail();
            spread = hierarchy->GetSpreadUID();
            // An item listed twice is taken once, otherwise it would be moved under the group
            // twice.
            if (std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.second == items[i]; }))
                continue;
            members.emplace_back(LayoutStructure::GetStackingPath(item), items[i]);
        }
        // Paths compare element by element, so {0, 2} comes before {0, 2, 1}, and that before {0,
        // 5}. The last entry is the frontmost member.
        std::sort(members.begin(), members.end());

        // The group takes the frontmost member's place.
        InterfacePtr<IHierarchy> front(db, members.back().second, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(front->QueryParent());
        const UID group = db->NewUID(kGroupItemBoss);
        // Inserted just above the frontmost member while that still has its place. With siblings
        // at 2, 3 and 4 as members, the group goes in at 5 and slides down to 2 as they leave.
        // Moving them in sorted order keeps their stacking inside the group.
        parent->AddChild(group, parent->GetChildIndex(members.back().second) + 1);
        for (const auto& member : members) LayoutStructure::MoveUnder(UIDRef(db, member.second), UIDRef(db, group));
        // The new group becomes the command's item list, which is how the caller learns its UID.
        SetItemList(UIDList(UIDRef(db, group)));
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }
};

// Dissolves groups, leaving their members in the groups' place in the parent. The item list ends
// up as the released members.
class UngroupCmd : public Command {
public:
    explicit UngroupCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Ungroup", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList groups = GetItemListReference();
        IDataBase* db = groups.GetDataBase();
        // Nothing to ungroup is not an error, whereas GroupCmd fails on an empty list.
        if (groups.IsEmpty()) return;
        if (!db) return Fail();
        for (int32 i = 0; i < groups.Length(); ++i) {
            InterfacePtr<IHierarchy> group(groups.GetRef(i), IID_IHIERARCHY);
            // All groups are checked before the first is dissolved, so one wrong item leaves the
            // others whole.
            if (!group || db->GetClass(groups[i]) != kGroupItemBoss || !group->GetParentUID().IsValid()) return Fail();
        }
        UIDList released(db);
        for (int32 i = 0; i < groups.Length(); ++i) {
            if (!db->IsValidUID(groups[i])) continue;  // listed twice
            Dissolve(groups.GetRef(i), released);
        }
        SetItemList(released);
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }

private:
    // Moves a group's members up into its parent, then deletes the group. `released` collects the
    // members across all groups of the command.
    static void Dissolve(const UIDRef& groupRef, UIDList& released)
    {
        IDataBase* db = groupRef.GetDataBase();
        InterfacePtr<IHierarchy> group(groupRef, IID_IHIERARCHY);
        const UIDRef parent(db, group->GetParentUID());
        InterfacePtr<IHierarchy> parentHierarchy(parent, IID_IHIERARCHY);
        const int32 at = parentHierarchy->GetChildIndex(groupRef.GetUID());
        // Copied first, because each move takes a child out of the list being walked.
        std::vector<UID> members;
        for (int32 c = 0; c < group->GetChildCount(); ++c) members.push_back(group->GetChildUID(c));
        for (size_t m = 0; m < members.size(); ++m) {
            // Members go in from the group's own index upward and push the group ahead of them.
            // With A, G, B in the parent and x, y in G, `at` is 1: x lands at 1, y at 2, giving A,
            // x, y, G, B.
            LayoutStructure::MoveUnder(UIDRef(db, members[m]), parent, at + static_cast<int32>(m));
            // A member listed as released earlier (a group inside this one) keeps its first place.
            if (released.Location(members[m]) < 0) released.Append(members[m]);
        }
        // When an outer group was dissolved first, this group was released as its member. It is
        // about to be deleted, so it must leave the result.
        const int32 index = released.Location(groupRef.GetUID());
        if (index >= 0) released.Remove(index);
        // The index is looked up again since the moves shifted it, from 1 to 3 in the case of A,
        // G, B with two members. The link goes before the object does, so the parent never lists a
        // deleted child.
        parentHierarchy->RemoveChild(parentHierarchy->GetChildIndex(groupRef.GetUID()));
        LayoutStructure::ForgetOverridesOf(db, groupRef.GetUID());
        db->DeleteUID(groupRef.GetUID());
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(GroupCmdData, kGroupCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(GroupCmd, kGroupCmdImpl)
REGISTER_HOST_IMPLEMENTATION(UngroupCmd, kUngroupCmdImpl)
