#include "layout/CHierarchy.h"

#include "layout/AncestorWalk.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/JournalEdit.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

// Takes back a child coming in at an index or going from it; taken back again, makes it anew.
class CHierarchy::ChildEdit final : public JournalEdit {
public:
    ChildEdit(bool added, int32 index, UID child) : fAdded(added), fIndex(index), fChild(child) {}

    void Revert(IPMUnknown* implementation) override
    {
        K2Vector<UID>& children = static_cast<CHierarchy*>(implementation)->fChildren;
        if (fAdded)
            children.Remove(fIndex);
        else
            children.insert(children.begin() + fIndex, fChild);
        fAdded = !fAdded;
    }

private:
    bool fAdded;
    int32 fIndex;
    UID fChild;
};

// Takes back a stored parent's change, keeping the one it replaces.
class CHierarchy::ParentEdit final : public JournalEdit {
public:
    explicit ParentEdit(UID parent) : fParent(parent) {}

    void Revert(IPMUnknown* implementation) override
    {
        if (UID* stored = static_cast<CHierarchy*>(implementation)->StoredParent()) std::swap(*stored, fParent);
    }

private:
    UID fParent;
};

UID CHierarchy::GetChildUID(int32 index) const
{
    return index >= 0 && index < fChildren.Length() ? fChildren[index] : kInvalidUID;
}

int32 CHierarchy::GetChildIndex(const IHierarchy* child) const
{
    if (!child || ::GetDataBase(child) != ::GetDataBase(this)) return -1;
    return GetChildIndex(::GetUID(child));
}

IHierarchy* CHierarchy::QueryRoot() const
{
    InterfacePtr<IHierarchy> top(this, IID_IHIERARCHY);
    for (AncestorWalk up(this); up; up.Next()) top = InterfacePtr<IHierarchy>(up.Get(), IID_IHIERARCHY);
    return top.forget();
}

UID CHierarchy::GetSpreadUID() const
{
    InterfacePtr<IHierarchy> root(QueryRoot());
    InterfacePtr<ISpread> spread(root, IID_ISPREAD);
    return spread ? ::GetUID(spread) : kInvalidUID;
}

UID CHierarchy::GetLayerUID() const
{
    for (AncestorWalk up(this, AncestorWalk::kFromItself); up; up.Next()) {
        InterfacePtr<ISpreadLayer> layer(up.Get(), IID_ISPREADLAYER);
        if (layer) return ::GetUID(layer);
    }
    return kInvalidUID;
}

void CHierarchy::GetDescendents(UIDList* list, PMIID iid, bool16 includeSelf) const
{
    if (!list) return;
    InterfacePtr<IPMUnknown> self(this, iid);
    if (includeSelf && self) list->Append(::GetUIDRef(this));
    // A stored tree comes from a file: a child list leading back to an item already passed
    // would walk for ever, and a very deep one would exhaust the stack. The walk keeps its
    // own stack, in the order of a walk down each child, and enters each item once.
    struct Level {
        InterfacePtr<IHierarchy> fItem;
        int32 fNext;
    };
    std::vector<Level> levels;
    levels.push_back({InterfacePtr<IHierarchy>(this, IID_IHIERARCHY), 0});
    std::unordered_set<UID> entered{::GetUID(this)};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (!level.fItem || level.fNext >= level.fItem->GetChildCount()) {
            levels.pop_back();
            continue;
        }
        InterfacePtr<IHierarchy> child(level.fItem->QueryChild(level.fNext++));
        if (!child || !entered.insert(::GetUID(child)).second) continue;
        if (InterfacePtr<IPMUnknown> wanted(child, iid); wanted) list->Append(::GetUIDRef(child));
        levels.push_back({std::move(child), 0});
    }
}

void CHierarchy::AddChild(UID child, int32 at)
{
    if (!child.IsValid() || fChildren.Location(child) >= 0 || child == ::GetUID(this)) return;
    InterfacePtr<IHierarchy> childHierarchy(QueryHierarchy(child));
    if (!childHierarchy) return;
    InterfacePtr<IHierarchy> formerParent(childHierarchy->QueryParent());
    if (formerParent) formerParent->RemoveChild(formerParent->GetChildIndex(child));
    if (at < 0 || at > fChildren.Length()) at = fChildren.Length();
    PreDirty(std::make_unique<ChildEdit>(true, at, child));
    fChildren.insert(fChildren.begin() + at, child);
    childHierarchy->SetParentUID(::GetUID(this));
}

void CHierarchy::RemoveChild(int32 index)
{
    if (index < 0 || index >= fChildren.Length()) return;
    InterfacePtr<IHierarchy> childHierarchy(QueryChild(index));
    PreDirty(std::make_unique<ChildEdit>(false, index, fChildren[index]));
    fChildren.Remove(index);
    if (childHierarchy) childHierarchy->SetParentUID(kInvalidUID);
}

void CHierarchy::SetStoredParent(UID parent)
{
    UID* stored = StoredParent();
    if (!stored || *stored == parent) return;
    PreDirty(std::make_unique<ParentEdit>(*stored));
    *stored = parent;
}

IHierarchy* CHierarchy::QueryHierarchy(UID uid) const
{
    IDataBase* db = ::GetDataBase(this);
    if (!db || !uid.IsValid() || !db->IsValidUID(uid)) return nullptr;
    return static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY));
}

void CHierarchy::ReadWriteChildren(IPMStream* stream)
{
    int32 count = fChildren.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
    if (stream->IsReading()) fChildren.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
    for (UID& child : fChildren) stream->XferReference(child);
}
