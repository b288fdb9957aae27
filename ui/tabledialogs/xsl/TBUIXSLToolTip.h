#pragma once
// The tip of the XSL preview: the whole text of the cell under the mouse.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUIXSLToolTip : public CPMUnknown<ITip> {
public:
    explicit TBUIXSLToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    PMString GetTipText(const PMPoint& mouseLocation) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};
