#pragma once
// The tool tip of the default data provider preferences table: the scope or category
// name, or for a setting its description left of the value column and its value right of
// it.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUIPrefsDefultDataProviderPanelToolTip : public CPMUnknown<ITip> {
public:
    explicit TBUIPrefsDefultDataProviderPanelToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    PMString GetTipText(const PMPoint& mouseLocation) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};
