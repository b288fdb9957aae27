#pragma once
// A small widget that shows one PNG icon, the one its own plug-in and resource IDs name,
// dimmed while the widget is disabled. The icon is loaded at the first draw and again at a
// draw after the resource ID changed.

#include "drawing/PNGIcon.h"
#include "ui/DVControlView.h"

class TBUIIconWidgetView : public DVControlView {
public:
    explicit TBUIIconWidgetView(IPMUnknown* boss) : DVControlView(boss) {}

    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override;

    // How often an icon was loaded, for the widget's own record.
    int32 CountLoads() const { return fLoads; }

private:
    void EnsureIconLoaded();

    int16 fIconLoaded = 0;
    PNGIcon fIcon;
    uint32 fLoadedRsrcID = 0;
    int32 fLoads = 0;
};
