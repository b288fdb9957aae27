#pragma once
// On the Panorama view: a click runs the entry's click function and selects (with shift a
// range from the anchor, with cmd a toggle when the script allows several), a double click its
// double-click function, the wheel scrolls by the bar's step.

#include "ui/DVControlEventHandler.h"

class TBUIPanoramaEventHandler : public DVControlEventHandler {
public:
    explicit TBUIPanoramaEventHandler(IPMUnknown* boss) : DVControlEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override { return Click(event, kFalse); }
    bool16 ButtonDblClk(IEvent* event) override { return Click(event, kTrue); }
    bool16 MouseWheel(IEvent* event) override;

private:
    bool16 Click(IEvent* event, bool16 doubleClick);
    void UpdateSelection(class ITBEPanoramaData* data, int32 index);

    int32 fAnchor = -1;
};
