// Commands that move page items within the document's trees: out of the hierarchy, within
// their parent's stacking order, into another item's place, into a frame, onto another spread.

#include "LayoutStructure.h"
#include "PageItemDeleter.h"
#include "layout/AncestorWalk.h"
#include "layout/HierarchyUtils.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IReplacePageItemCmdData.h"
#include "layout/ITransform.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// A page item that also has a parent. One that exists in the database but is not in a tree fails.
bool IsPlacedPageItem(const UIDRef& item)
{
    if (!LayoutStructure::IsPageItem(item)) return false;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return hierarchy->GetParentUID().IsValid();
}

// True for an empty list, so a command that checks its items only with this does nothing on an
// empty list and reports no error.
bool AllPlaced(const UIDList& items)
{
    for (int32 i = 0; i < items.Length(); ++i)
        if (!IsPlacedPageItem(items.GetRef(i))) return false;
    return true;
}

// Takes the items out of their parents' child lists without deleting them from the database.
class RemoveFromHierarchyCmd : public Command {
public:
    explicit RemoveFromHierarchyCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Remove from Hierarchy", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // The whole list is checked before the first removal, so one bad item fails the command
        // with nothing moved.
        if (!AllPlaced(items)) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
            InterfacePtr<IHierarchy> parent(item->QueryParent());
            // The index is looked up at each turn because an earlier removal shifts the siblings
            // behind it: of items at 1 and 3, the second is at 2 once the first is gone.
            if (parent) parent->RemoveChild(parent->GetChildIndex(items[i]));
        }
    }
};

// The values index kNames in ArrangeCmd::CreateName, so both must keep the same order.
enum class Arrange { kToFront, kForward, kBackward, kToBack };

// One command class for each way of restacking. Child index 0 is the back of the stack and the
// last index the front; items are restacked among their own siblings and never change parent.
template <Arrange kHow>
class ArrangeCmd : public Command {
public:
    explicit ArrangeCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override
    {
        static const char* const kNames[] = {"Bring to Front", "Bring Forward", "Send Backward", "Send to Back"};
        return PMString(kNames[static_cast<int>(kHow)], PMString::kDontTranslateDuringCall);
    }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (!AllPlaced(items)) return Fail();
        std::map<UID, std::vector<UID>> byParent;
        // Keeps the parents in the order the item list first names them; the map alone would give
        // them in UID order.
        std::vector<UID> parents;
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
            const UID parent = item->GetParentUID();
            // Must come before the next line, whose operator[] creates the entry; the other way
            // round no parent would ever be recorded.
            if (byParent.find(parent) == byParent.end()) parents.push_back(parent);
            byParent[parent].push_back(items[i]);
        }
        for (UID parent : parents) Rearrange(InterfacePtr<IHierarchy>(db, parent, IID_IHIERARCHY), byParent[parent]);
    }

private:
    // Works out the wanted order of the children on a copy first, then moves the real children to
    // match it. The order in which items were listed plays no part, only their present stacking.
    static void Rearrange(IHierarchy* parent, const std::vector<UID>& listed)
    {
        auto isListed = [&listed](UID uid) { return std::find(listed.begin(), listed.end(), uid) != listed.end(); };
        std::vector<UID> children;
        for (int32 c = 0; c < parent->GetChildCount(); ++c) children.push_back(parent->GetChildUID(c));
        std::vector<UID> order;
        if constexpr (kHow == Arrange::kToFront || kHow == Arrange::kToBack) {
            std::vector<UID> moved;
            std::vector<UID> stay;
            // Splitting in child order keeps the relative order within both groups: with A and C
            // listed, A B C D becomes B D A C for the front and A C B D for the back.
            for (UID child : children) (isListed(child) ? moved : stay).push_back(child);
            order = kHow == Arrange::kToFront ? stay : moved;
            const auto& rest = kHow == Arrange::kToFront ? moved : stay;
            order.insert(order.end(), rest.begin(), rest.end());
        } else {
            order = children;
            const int32 count = static_cast<int32>(order.size());
            if constexpr (kHow == Arrange::kForward) {
                // Going from front to back moves each listed item at most one step and lets
                // neighbours move together: with A and B listed, A B C D becomes A C B D and then
                // C A B D. In the other direction one swap would feed the next and carry A to the
                // front. Listed items already at the front stay, since they do not pass each
                // other.
                for (int32 i = count - 2; i >= 0; --i)
                    if (isListed(order[i]) && !isListed(order[i + 1])) std::swap(order[i], order[i + 1]);
            } else {
                // The mirror case, from back to front: with C and D listed, A B C D becomes A C B
                // D and then A C D B.
                for (int32 i = 1; i < count; ++i)
                    if (isListed(order[i]) && !isListed(order[i - 1])) std::swap(order[i], order[i - 1]);
            }
        }
        // Only what moved is journaled: each child is put at its new place in turn.
        for (int32 at = 0; at < static_cast<int32>(order.size()); ++at) {
            // The places before this one are already final, so the child is found here or further
            // on, and removing it does not shift the target index. Going from A B C D to B D A C
            // takes two moves: B to 0, then D to 1; A and C are then in place.
            const int32 current = parent->GetChildIndex(order[at]);
            if (current == at) continue;
            parent->RemoveChild(current);
            parent->AddChild(order[at], at);
        }
    }
};

using BringToFrontCmd = ArrangeCmd<Arrange::kToFront>;
using BringForwardCmd = ArrangeCmd<Arrange::kForward>;
using SendBackwardCmd = ArrangeCmd<Arrange::kBackward>;
using SendToBackCmd = ArrangeCmd<Arrange::kToBack>;

// Carries the two items of a replacement as plain UIDs with one database for both, so they cannot
// come from different documents.
class ReplacePageItemCmdData : public CPMUnknown<IReplacePageItemCmdData> {
public:
    explicit ReplacePageItemCmdData(IPMUnknown* boss) : CPMUnknown<IReplacePageItemCmdData>(boss) {}

    void Set(IDataBase* db, UID oldItem, UID newItem, bool16 deleteOld) override
    {
        fDataBase = db;
        fOld = oldItem;
        fNew = newItem;
        fDeleteOld = deleteOld;
    }
    IDataBase* GetDataBase() const override { return fDataBase; }
    UID GetOldItem() const override { return fOld; }
    UID GetNewItem() const override { return fNew; }
    bool16 GetDeleteOld() const override { return fDeleteOld; }

private:
    // A plain pointer: this object neither owns the database nor holds a reference to it.
    IDataBase* fDataBase = nullptr;
    UID fOld;
    UID fNew;
    bool16 fDeleteOld = kFalse;
};

// Puts one page item in the place of another, in the same parent and at the same stacking
// position, then deletes the old item or just detaches it.
class ReplacePageItemCmd : public Command {
public:
    explicit ReplacePageItemCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Replace", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IReplacePageItemCmdData> data(this, IID_IREPLACEPAGEITEMCMDDATA);
        IDataBase* db = data ? data->GetDataBase() : nullptr;
        if (!db) return Fail();
        const UIDRef oldItem(db, data->GetOldItem());
        const UIDRef newItem(db, data->GetNewItem());
        // The old item must be in a tree, because its parent and index define the place to fill;
        // the new one may still be without a parent.
        if (!IsPlacedPageItem(oldItem) || !LayoutStructure::IsPageItem(newItem) || oldItem == newItem) return Fail();
        // The new item may not hold the old one: it would end up inside itself.
        if (AncestorWalk(oldItem, AncestorWalk::kFromItself).Find(newItem.GetUID())) return Fail();

        InterfacePtr<IHierarchy> old(oldItem, IID_IHIERARCHY);
        const UIDRef parent(db, old->GetParentUID());
        InterfacePtr<IHierarchy> parentHierarchy(parent, IID_IHIERARCHY);
        // The old item has to be in the tree until now, as its index is the insertion point. It
        // goes only afterwards, so the parent does not lose the place in between.
        LayoutStructure::MoveUnder(newItem, parent, parentHierarchy->GetChildIndex(oldItem.GetUID()));
        if (data->GetDeleteOld()) {
            PageItemDeleter::Delete(UIDList(oldItem));
        } else {
            // Looked up again, since the insertion changed the child list: an old item at 2 stands
            // at 3 once a new one from elsewhere goes in at 2.
            parentHierarchy->RemoveChild(parentHierarchy->GetChildIndex(oldItem.GetUID()));
        }
        // The command's item list now names the item that took the place, whatever list the caller
        // had set.
        SetItemList(UIDList(newItem));
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }
};

// Makes sure each item is a frame: a spline item stays as it is, a group gets a new spline item
// around it. Other classes are refused.
class ConvertItemToFrameCmd : public Command {
public:
    explicit ConvertItemToFrameCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Convert to Frame", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        // A copy rather than a reference, so the original items stay at hand independently of the
        // command's own list, which SetItemList replaces at the end.
        const UIDList items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (!AllPlaced(items)) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            // Classes are checked for the whole list first, so an unsuitable item fails the
            // command before any frame has been created.
            const ClassID cls = db->GetClass(items[i]);
            if (cls != kSplineItemBoss && cls != kGroupItemBoss) return Fail();
        }
        // Runs parallel to the items: a spline item's own UID, or the UID of the new frame in
        // place of its group.
        UIDList frames(db);
        for (int32 i = 0; i < items.Length(); ++i)
            frames.Append(db->GetClass(items[i]) == kSplineItemBoss ? items[i] : FrameAround(items.GetRef(i)));
        SetItemList(frames);
    }

private:
    // A frame of the group's bounds in the group's place, holding the group.
    static UID FrameAround(const UIDRef& group)
    {
        IDataBase* db = group.GetDataBase();
        InterfacePtr<IHierarchy> groupHierarchy(group, IID_IHIERARCHY);
        const UIDRef parent(db, groupHierarchy->GetParentUID());
        InterfacePtr<IHierarchy> parentHierarchy(parent, IID_IHIERARCHY);
        // Measured in pasteboard coordinates, independent of the parent's own transform, which is
        // taken out again below.
        const PMRect bounds = PageItemUtils::GetPasteboardBounds(group);

        const UID frame = db->NewUID(kSplineItemBoss);
        InterfacePtr<IGeometry> geometry(db, frame, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(db, frame, IID_ITRANSFORM);
        // The frame's path is centred on its own origin: a group 100 wide and 40 high gives a box
        // from -50, -20 to 50, 20. The position comes from the matrix alone.
        geometry->SetPathBoundingBox(
            PMRect(-bounds.Width() / 2.0, -bounds.Height() / 2.0, bounds.Width() / 2.0, bounds.Height() / 2.0));
        const PMPoint centre = bounds.GetCenter();
        PMMatrix onSpread(1.0, 0.0, 0.0, 1.0, centre.X(), centre.Y());
        // The first matrix takes the frame to the pasteboard, the inverse takes the pasteboard to
        // the parent. With the centre at 60, 120 and a parent merely shifted by 10, 20, the frame
        // is placed at 50, 100 in the parent.
        transform->SetInnerToParentMatrix(onSpread * LayoutStructure::GetInnerToPasteboard(parent).Inverse());
        // The frame takes the group's stacking index, read while the group is still a child of
        // this parent. Moving the group into the frame first would lose that index.
        parentHierarchy->AddChild(frame, parentHierarchy->GetChildIndex(group.GetUID()));
        LayoutStructure::MoveUnder(group, UIDRef(db, frame));
        return frame;
    }
};

// Moves items to the target spread given in the command's UID data, each to the part of its own
// document layer on that spread.
class MoveToSpreadCmd : public Command {
public:
    explicit MoveToSpreadCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Move to Spread", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
        const UIDRef spread = data ? data->Get() : UIDRef::gNull;
        if (!db || spread.GetDataBase() != db || !LayoutStructure::IsSpread(spread) || !AllPlaced(items)) return Fail();
        // One target layer for each item, in item order. They are all found before the first move,
        // so an item whose layer has no counterpart on the target spread fails the command with
        // nothing moved.
        std::vector<UID> layers;
        for (int32 i = 0; i < items.Length(); ++i) {
            const UID layer = LayoutStructure::GetSpreadLayer(spread, LayoutStructure::GetDocLayer(items.GetRef(i)));
            if (!layer.IsValid()) return Fail();
            layers.push_back(layer);
        }
        // An item keeps its place relative to its spread: the same spread coordinates on the target.
        for (int32 i = 0; i < items.Length(); ++i) {
            const UIDRef item = items.GetRef(i);
            InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
            // Inner to pasteboard, then pasteboard to the present spread, gives the item's matrix
            // in spread coordinates. It must be taken before MoveUnder, because afterwards the
            // item's parents lead to the target spread.
            const PMMatrix onSpread =
                LayoutStructure::GetInnerToPasteboard(item) *
                LayoutStructure::GetInnerToPasteboard(UIDRef(db, hierarchy->GetSpreadUID())).Inverse();
            LayoutStructure::MoveUnder(item, UIDRef(db, layers[i]));
            InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
            // Spread coordinates go to the pasteboard through the target spread and from there
            // into the layer. An item at 30, 40 on a spread whose origin is at 0, 1000 comes to
            // 30, 1040 on the pasteboard, whatever offset the layer has.
            if (transform)
                transform->SetInnerToParentMatrix(
                    onSpread * LayoutStructure::GetInnerToPasteboard(spread) *
                    LayoutStructure::GetInnerToPasteboard(UIDRef(db, layers[i])).Inverse());
        }
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(RemoveFromHierarchyCmd, kRemoveFromHierarchyCmdImpl)
REGISTER_HOST_IMPLEMENTATION(BringToFrontCmd, kBringToFrontCmdImpl)
REGISTER_HOST_IMPLEMENTATION(BringForwardCmd, kBringForwardCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SendBackwardCmd, kSendBackwardCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SendToBackCmd, kSendToBackCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ReplacePageItemCmdData, kReplacePageItemCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(ReplacePageItemCmd, kReplacePageItemCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ConvertItemToFrameCmd, kConvertItemToFrameCmdImpl)
REGISTER_HOST_IMPLEMENTATION(MoveToSpreadCmd, kMoveToSpreadCmdImpl)
