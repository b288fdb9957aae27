#pragma once
// The nodes a tree view shows, as its owner has them: the root (not shown itself) and each
// node's children in order. The plug-in that owns the tree implements it on the tree's boss.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/NodeID.h"
#include "ui/UIIDs.h"

class ITreeViewHierarchyAdapter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWHIERARCHYADAPTER;

    virtual NodeID GetRootNode() const = 0;
    virtual int32 GetNumChildren(const NodeID& node) const = 0;
    // An invalid node outside 0..GetNumChildren-1.
    virtual NodeID GetNthChild(const NodeID& node, int32 index) const = 0;
};
