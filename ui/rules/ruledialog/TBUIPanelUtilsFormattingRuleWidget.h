#pragma once
// The panel utilities of a widget of the formatting rules UI that shows the records of a data
// source view without being a data source panel: the widget's boss holds the view (IUIDData),
// and every answer comes from that view, looked up anew at each call.

#include "ITBPanelUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBUIPanelUtilsFormattingRuleWidget : public CPMUnknown<ITBPanelUtils> {
public:
    explicit TBUIPanelUtilsFormattingRuleWidget(IPMUnknown* boss) : CPMUnknown<ITBPanelUtils>(boss) {}

    ITBProject* QueryProject() const override;
    // Always the null reference: the held view is not named by a panel.
    UIDRef GetDSVUIDRef() const override;
    ITBDSVFieldViewList* QueryDSVFieldViewList() const override;
    ITBDSVUtils* QueryDSVUtils() const override;
    ITBProjectUtils* QueryProjectUtils() const override;
    ITBTableController* QueryTableController() const override;

private:
    // The held view, or the null reference when the boss holds none.
    UIDRef HeldView() const;
};
