#pragma once
// The whole text of the report cell under the mouse, since the rows shorten long texts; a
// single space where there is no cell.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUICustomReportRowToolTip : public CPMUnknown<ITip> {
public:
    explicit TBUICustomReportRowToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    PMString GetTipText(const PMPoint& mouseLocation) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};
