#pragma once
// The filter list of the formatting rule dialog's filters panel: one node per record filter
// of the rule whose data the nearest parent of the tree view carries, named by its index.

#include "ui/ListTreeViewAdapter.h"

class ITBRuleData;

class FiltersPanelFilterListTreeViewAdapter : public ListTreeViewAdapter {
public:
    explicit FiltersPanelFilterListTreeViewAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}

    // The rule data above `widget`, one reference, or nil.
    static ITBRuleData* QueryRuleData(const IPMUnknown* widget);
    // The filter index a node stands for, -1 for another node.
    static int32 FilterIndexOf(const NodeID& node);

protected:
    int32 GetListLength() const override;
    NodeID GetNthListEntry(int32 index) const override;
};
