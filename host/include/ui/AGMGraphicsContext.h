#pragma once
// The context of one widget's drawing, made on the stack in a Draw: the view port, the
// region to draw, the widget's coordinates. It saves the port's state and clips to the
// region within the widget's box, and restores the state when it goes.

#include "drawing/IGraphicsContext.h"
#include "objectmodel/InterfacePtr.h"

class IControlView;
class IGraphicsPort;

class AGMGraphicsContext : public IGraphicsContext {
public:
    AGMGraphicsContext(IViewPort* viewPort, IControlView* view, const RectRegion* updateRegion);
    ~AGMGraphicsContext() override;
    AGMGraphicsContext(const AGMGraphicsContext&) = delete;
    AGMGraphicsContext& operator=(const AGMGraphicsContext&) = delete;

    IViewPort* GetViewPort() const override { return fViewPort; }
    IGraphicsPort* GetGraphicsPort() const override { return fPort.get(); }
    const RectRegion& GetUpdateRegion() const override { return fUpdate; }
    PMMatrix GetContentToViewTransform() const override { return fTransform; }

private:
    IViewPort* fViewPort;
    InterfacePtr<IGraphicsPort> fPort;
    RectRegion fUpdate;
    PMMatrix fTransform;
};
