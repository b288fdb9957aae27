#pragma once
// Base of tree view widget managers: each row a tree-node widget showing the node's text
// (GetNodeText: its key unless a derived manager says), 20 points high.

#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/ITreeViewWidgetMgr.h"

class CTreeViewWidgetMgr : public CPMUnknown<ITreeViewWidgetMgr> {
public:
    explicit CTreeViewWidgetMgr(IPMUnknown* boss) : CPMUnknown<ITreeViewWidgetMgr>(boss) {}

    IControlView* CreateWidgetForNode(const NodeID& node) override;
    bool16 ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth) override;
    PMReal GetRowHeight(const NodeID&) const override { return 20; }

protected:
    virtual PMString GetNodeText(const NodeID& node) const { return node.GetKey(); }
};
