#pragma once
// The record panel's view: the panel stays between 300 x 250 and 1000 x 2500 points, its
// table shows whole 16-point rows without a header, and every resize is told on the
// workspace so that the panel builds its rows again for the new width.

#include "ui/PalettePanelView.h"

class TBUIRecordPanelView : public PalettePanelView {
public:
    explicit TBUIRecordPanelView(IPMUnknown* boss) : PalettePanelView(boss) {}

    void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
    PMPoint ConstrainDimensions(const PMPoint& dimensions) const override;
};
