#pragma once
// ITBPanelUtils for a widget inside a data source panel: every question goes to the panel
// utilities of the first visible widget marked with the panel-utilities marker in the tree
// of the nearest enclosing widget that holds widgets (the panel), found again each time.

#include "ITBPanelUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBUIPanelUtilsWalkParentWidgetHier : public CPMUnknown<ITBPanelUtils> {
public:
    explicit TBUIPanelUtilsWalkParentWidgetHier(IPMUnknown* boss) : CPMUnknown<ITBPanelUtils>(boss) {}

    ITBProject* QueryProject() const override;
    UIDRef GetDSVUIDRef() const override;
    ITBDSVFieldViewList* QueryDSVFieldViewList() const override;
    ITBDSVUtils* QueryDSVUtils() const override;
    ITBProjectUtils* QueryProjectUtils() const override;
    // Not forwarded: the view utilities' table controller of the view this widget shows.
    ITBTableController* QueryTableController() const override;

private:
    // The panel's own utilities, one reference, or nil.
    ITBPanelUtils* QueryTarget() const;
};
