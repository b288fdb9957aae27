#pragma once
// Makes the row widget of each shown node of a tree view and fills it. CTreeViewWidgetMgr
// is the usual base: rows are tree-node widgets showing each node's text.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/NodeID.h"
#include "ui/UIIDs.h"

class IControlView;

class ITreeViewWidgetMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWWIDGETMGR;

    // A new row for `node` (one reference), or null.
    virtual IControlView* CreateWidgetForNode(const NodeID& node) = 0;
    // Puts `node` into its row; `depth` is 0 for the root's children.
    virtual bool16 ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth) = 0;
    virtual PMReal GetRowHeight(const NodeID& node) const = 0;
};
