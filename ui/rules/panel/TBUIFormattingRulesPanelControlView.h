#pragma once
// The formatting rules panel's own view: the panel is never made smaller than 300 x 250.

#include "ui/PalettePanelView.h"

class TBUIFormattingRulesPanelControlView : public PalettePanelView {
public:
    explicit TBUIFormattingRulesPanelControlView(IPMUnknown* boss) : PalettePanelView(boss) {}

    void DoPostCreate() override;
    // Never invalidates: the palette redraws the panel after it is resized.
    void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
    PMPoint ConstrainDimensions(const PMPoint& dimensions) const override;
};
