#pragma once
// Base of adapters of trees that are one flat list under an unseen root: a derived adapter
// names the entries.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITreeViewHierarchyAdapter.h"

class ListTreeViewAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
public:
    explicit ListTreeViewAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}

    NodeID GetRootNode() const override { return RootNode(); }
    int32 GetNumChildren(const NodeID& node) const override { return node == RootNode() ? GetListLength() : 0; }
    NodeID GetNthChild(const NodeID& node, int32 index) const override
    {
        return node == RootNode() && index >= 0 && index < GetListLength() ? GetNthListEntry(index) : NodeID();
    }

protected:
    virtual int32 GetListLength() const = 0;
    virtual NodeID GetNthListEntry(int32 index) const = 0;

private:
    static NodeID RootNode() { return NodeID(PMString("", PMString::kDontTranslateDuringCall)); }
};
