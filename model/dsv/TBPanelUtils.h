#pragma once
// ITBPanelUtils on a data source panel's object: the panel's text-control data names its
// view, which the workspace's view list finds; the rest is asked of the view.

#include "ITBPanelUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBPanelUtils : public CPMUnknown<ITBPanelUtils> {
public:
    explicit TBPanelUtils(IPMUnknown* boss) : CPMUnknown<ITBPanelUtils>(boss) {}

    ITBProject* QueryProject() const override;
    UIDRef GetDSVUIDRef() const override;
    ITBDSVFieldViewList* QueryDSVFieldViewList() const override;
    ITBDSVUtils* QueryDSVUtils() const override;
    ITBProjectUtils* QueryProjectUtils() const override;
    ITBTableController* QueryTableController() const override;
};
