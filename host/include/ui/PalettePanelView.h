#pragma once
// The view of a panel shown in a palette, and the base of the plug-ins' panel views. A
// resize goes through ConstrainDimensions (DVControlView::Resize), so a derived view that
// answers it keeps the panel within its limits however the palette is resized; the panel
// manager calls DoPostCreate once the panel and its widgets are made.

#include "ui/DVControlView.h"

class PalettePanelView : public DVControlView {
public:
    explicit PalettePanelView(IPMUnknown* boss) : DVControlView(boss) {}
};

using DVPanelView = DVControlView;
using DVPalettePanelView = PalettePanelView;
