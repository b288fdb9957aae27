#pragma once
// A static label whose frame is made as wide as its text, 5 points of margin on each side,
// when the widget is made, keeping the edge or the centre its alignment names; it draws its
// text itself, whole.

#include "ui/DVControlView.h"

class TBUIFittedStaticTextView : public DVControlView {
public:
    explicit TBUIFittedStaticTextView(IPMUnknown* boss) : DVControlView(boss) {}

    void DoPostCreate() override;
    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override;
};
