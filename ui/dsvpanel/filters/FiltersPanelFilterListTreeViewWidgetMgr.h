#pragma once
// The rows of the formatting rule dialog's filter list: each filter's field, its operator's
// name and, for operators that take one, its value.

#include "ui/CTreeViewWidgetMgr.h"

class FiltersPanelFilterListTreeViewWidgetMgr : public CTreeViewWidgetMgr {
public:
    explicit FiltersPanelFilterListTreeViewWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}

    // A row whose filter cannot be read stays empty; always true.
    bool16 ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth) override;

protected:
    void RegisterStyles() override;
    // The row shows its filter's widgets only, never its node's index.
    PMString GetNodeText(const NodeID&) const override { return PMString(); }
};
