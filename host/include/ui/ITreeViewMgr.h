#pragma once
// A tree view's rows: one per node shown (the root's children, and the children of every
// expanded node shown), made again from the adapter on each refresh. Expansion and the
// selection are kept for the nodes still in the tree.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/NodeID.h"
#include "ui/UIIDs.h"

class ITreeViewMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWMGR;

    // Reads the tree again; `collapseAll` forgets which nodes were expanded.
    virtual void RefreshTree(bool16 collapseAll = kFalse) = 0;
    virtual void ExpandNode(const NodeID& node) = 0;
    virtual void CollapseNode(const NodeID& node) = 0;
    virtual bool16 IsNodeExpanded(const NodeID& node) const = 0;
    // The nodes shown, top to bottom.
    virtual NodeIDList GetShownNodes() const = 0;
};
