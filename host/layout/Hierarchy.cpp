#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

// The hierarchy of one object. Both ends of a parent link are stored, so a tree read
// back from a file or restored by undo needs no repair pass.
class Hierarchy : public CPMUnknown<IHierarchy> {
public:
    explicit Hierarchy(IPMUnknown* boss) : CPMUnknown<IHierarchy>(boss) {}

    UID GetParentUID() const override { return fParent; }
    IHierarchy* QueryParent() const override { return QueryHierarchy(fParent); }
    int32 GetChildCount() const override { return fChildren.Length(); }
    UID GetChildUID(int32 index) const override
    {
        return index >= 0 && index < fChildren.Length() ? fChildren[index] : kInvalidUID;
    }
    IHierarchy* QueryChild(int32 index) const override { return QueryHierarchy(GetChildUID(index)); }
    int32 GetChildIndex(const IHierarchy* child) const override
    {
        if (!child || ::GetDataBase(child) != ::GetDataBase(this)) return -1;
        return GetChildIndex(::GetUID(child));
    }
    int32 GetChildIndex(UID child) const override { return child.IsValid() ? fChildren.Location(child) : -1; }

    IHierarchy* QueryRoot() const override
    {
        InterfacePtr<IHierarchy> current(this, IID_IHIERARCHY);
        for (;;) {
            InterfacePtr<IHierarchy> parent(current->QueryParent());
            if (!parent) return current.forget();
            current = parent;
        }
    }

    UID GetSpreadUID() const override
    {
        InterfacePtr<IHierarchy> root(QueryRoot());
        InterfacePtr<ISpread> spread(root, IID_ISPREAD);
        return spread ? ::GetUID(spread) : kInvalidUID;
    }

    UID GetLayerUID() const override
    {
        InterfacePtr<IHierarchy> current(this, IID_IHIERARCHY);
        while (current) {
            InterfacePtr<ISpreadLayer> layer(current, IID_ISPREADLAYER);
            if (layer) return ::GetUID(layer);
            current.reset(current->QueryParent());
        }
        return kInvalidUID;
    }

    void GetDescendents(UIDList* list, PMIID iid, bool16 includeSelf) const override
    {
        if (!list) return;
        if (includeSelf && Carries(this, iid)) list->Append(UIDRef(::GetDataBase(this), ::GetUID(this)));
        for (int32 i = 0; i < fChildren.Length(); ++i) {
            InterfacePtr<IHierarchy> child(QueryChild(i));
            if (child) child->GetDescendents(list, iid, kTrue);
        }
    }

    void AddChild(UID child, int32 at) override
    {
        if (!child.IsValid() || fChildren.Location(child) >= 0) return;
        InterfacePtr<IHierarchy> childHierarchy(QueryHierarchy(child));
        if (!childHierarchy || child == ::GetUID(this)) return;
        // An item has one parent: taking it in takes it out of where it was.
        InterfacePtr<IHierarchy> formerParent(childHierarchy->QueryParent());
        if (formerParent) formerParent->RemoveChild(formerParent->GetChildIndex(child));
        PreDirty();
        if (at < 0 || at > fChildren.Length()) at = fChildren.Length();
        fChildren.insert(fChildren.begin() + at, child);
        childHierarchy->SetParentUID(::GetUID(this));
    }

    void RemoveChild(int32 index) override
    {
        if (index < 0 || index >= fChildren.Length()) return;
        InterfacePtr<IHierarchy> childHierarchy(QueryChild(index));
        PreDirty();
        fChildren.Remove(index);
        if (childHierarchy) childHierarchy->SetParentUID(kInvalidUID);
    }

    void SetParentUID(UID parent) override
    {
        if (parent == fParent) return;
        PreDirty();
        fParent = parent;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fParent);
        int32 count = fChildren.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) fChildren.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        for (UID& child : fChildren) stream->XferReference(child);
    }

private:
    IHierarchy* QueryHierarchy(UID uid) const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !uid.IsValid() || !db->IsValidUID(uid)) return nullptr;
        return static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY));
    }

    static bool Carries(const IPMUnknown* object, PMIID iid)
    {
        InterfacePtr<IPMUnknown> answer(object, iid);
        return answer != nullptr;
    }

    UID fParent;
    K2Vector<UID> fChildren;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Hierarchy, kHierarchyImpl)
