#pragma once
// Base of hierarchy implementations: the child list with its persistence and the walks
// that follow parents and children. A derived class says where its parent comes from:
// stored (ordinary page items) or worked out (an inline follows its anchor character).

#include "base/K2Vector.h"
#include "layout/IHierarchy.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>

class IPMStream;

class CHierarchy : public CPMUnknown<IHierarchy> {
public:
    explicit CHierarchy(IPMUnknown* boss) : CPMUnknown<IHierarchy>(boss) {}

    IHierarchy* QueryParent() const override { return QueryHierarchy(GetParentUID()); }
    int32 GetChildCount() const override { return fChildren.Length(); }
    UID GetChildUID(int32 index) const override;
    IHierarchy* QueryChild(int32 index) const override { return QueryHierarchy(GetChildUID(index)); }
    int32 GetChildIndex(const IHierarchy* child) const override;
    int32 GetChildIndex(UID child) const override { return child.IsValid() ? fChildren.Location(child) : -1; }
    IHierarchy* QueryRoot() const override;
    UID GetSpreadUID() const override;
    UID GetLayerUID() const override;
    void GetDescendents(UIDList* list, PMIID iid, bool16 includeSelf) const override;
    // An item has one parent: taking it in takes it out of where it was.
    void AddChild(UID child, int32 at) override;
    void RemoveChild(int32 index) override;

protected:
    // The hierarchy of `uid` in this object's database (one reference), or null.
    IHierarchy* QueryHierarchy(UID uid) const;
    // The count, then each child as a reference.
    void ReadWriteChildren(IPMStream* stream);
    // Where a derived class keeps a parent it stores (null when it works the parent out),
    // and the one way to change it.
    virtual UID* StoredParent() { return nullptr; }
    void SetStoredParent(UID parent);

private:
    class ChildEdit;
    class ParentEdit;
    // Every change is journaled as an edit: a layer or a spread holds thousands of children,
    // and imaging them all at each command of a long sequence would cost that many times
    // over. One change left out could not be taken back.
    void PreDirty() const = delete;
    void PreDirty(std::unique_ptr<JournalEdit> edit) const { CPMUnknown::PreDirty(std::move(edit)); }

    K2Vector<UID> fChildren;
};
