#pragma once
// The formatting rule dialog's preview widget: the preview image stored with the rule being
// edited, scaled into the widget, or a checkerboard when the rule has none or its image
// cannot be read. Placed where no enclosing widget carries rule data, it draws nothing.

#include "ui/DVControlView.h"

class TBUIFormattingPreviewControlView : public DVControlView {
public:
    explicit TBUIFormattingPreviewControlView(IPMUnknown* boss) : DVControlView(boss) {}

    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override;
};
