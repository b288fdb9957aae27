#pragma once
// The selected nodes of a tree view. A change with notification is told on
// IID_ITREEVIEWCONTROLLER with kListSelectionChangedMessage.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/NodeID.h"
#include "ui/UIIDs.h"

class ITreeViewController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWCONTROLLER;

    // Selects `node` alone; false for a node the tree does not show.
    virtual bool16 Select(const NodeID& node, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    // Adds `node` to the selection (a command-click), which keeps the shown order; false for
    // a node the tree does not show.
    virtual bool16 AddToSelection(const NodeID& node, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual void DeselectAll(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual NodeIDList GetSelectedItems() const = 0;
    virtual bool16 IsSelected(const NodeID& node) const = 0;
};
