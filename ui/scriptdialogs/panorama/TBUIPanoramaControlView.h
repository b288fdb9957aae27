#pragma once
// The Panorama view: a one-unit frame and the entries stacked inside it, each painted by its
// draw function, with the scroll bars' ranges kept to what the entries need.

#include "ui/DVControlView.h"

class ICounterControlData;
class ITBEPanoramaData;
class IGraphicsContext;
class IGraphicsPort;
class IInterfaceColors;

class TBUIPanoramaControlView : public DVControlView {
public:
    explicit TBUIPanoramaControlView(IPMUnknown* boss) : DVControlView(boss) {}
    ~TBUIPanoramaControlView() override;

    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override;

private:
    void UpdateScrollBars(ITBEPanoramaData* data);
    void DrawFrame(IGraphicsPort* port, const PMRect& frame) const;
    void DrawItems(IGraphicsPort* port, IGraphicsContext* context, IInterfaceColors* colours,
                   ITBEPanoramaData* data, const PMRect& frame, const RectRegion* updateRegion);

    ICounterControlData* fVerticalBar = nullptr;
    ICounterControlData* fHorizontalBar = nullptr;
};
