#pragma once
// The data source panel's view: the panel stays between 207 x 176 and 2500 x 2500, wide
// enough for its quick search box, and its height shows the table's rows whole.

#include "ui/PalettePanelView.h"

class TBUIPanelView : public PalettePanelView {
public:
    explicit TBUIPanelView(IPMUnknown* boss) : PalettePanelView(boss) {}

    // The panel is resized as ConstrainDimensions allows, never invalidating on the way.
    void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
    PMPoint ConstrainDimensions(const PMPoint& dimensions) const override;
};
