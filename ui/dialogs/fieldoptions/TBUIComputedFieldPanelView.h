#pragma once
// The computed field palette's view: as wide as the user makes it between 207 and 700, and
// always 165 high.

#include "ui/PalettePanelView.h"

class TBUIComputedFieldPanelView : public PalettePanelView {
public:
    explicit TBUIComputedFieldPanelView(IPMUnknown* boss) : PalettePanelView(boss) {}

    PMPoint ConstrainDimensions(const PMPoint& dimensions) const override;
    void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
};
