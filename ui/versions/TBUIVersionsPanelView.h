#pragma once
// The versions panel's view: the panel stays between 177 x 160 and 2500 x 2500, and each
// resize is told on the panel's subject first, so that the slot scroll bar follows the
// new width.

#include "ui/PalettePanelView.h"

class TBUIVersionsPanelView : public PalettePanelView {
public:
    explicit TBUIVersionsPanelView(IPMUnknown* boss) : PalettePanelView(boss) {}

    void DoPostCreate() override;
    // Never invalidates the panel itself: only its horizontal scroll bar, when it has one.
    void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
    PMPoint ConstrainDimensions(const PMPoint& dimensions) const override;
};
