#pragma once
// One drawing's context: the view port drawn into, what needs drawing, and how the drawn
// content maps into the view port.

#include "base/PMMatrix.h"
#include "drawing/RectRegion.h"

class IGraphicsPort;
class IViewPort;

class IGraphicsContext {
public:
    virtual ~IGraphicsContext() = default;

    // Borrowed, valid while the context lives.
    virtual IViewPort* GetViewPort() const = 0;
    virtual IGraphicsPort* GetGraphicsPort() const = 0;
    // The area to draw, in view-port coordinates.
    virtual const RectRegion& GetUpdateRegion() const = 0;
    virtual PMMatrix GetContentToViewTransform() const = 0;
};
