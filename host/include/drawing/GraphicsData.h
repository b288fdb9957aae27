#pragma once
// What a drawing pass hands the adornments it calls: the port to draw on and, beside it, the
// port's drawing mode, which labels switch while they draw and switch back (an exchange:
// the same variable given twice restores what was there). Both borrowed for the call.

#include "drawing/IDrawingMode.h"

class IGraphicsPort;

class GraphicsData {
public:
    GraphicsData(IGraphicsPort* port, IDrawingMode* mode) : fPort(port), fMode(mode) {}

    IGraphicsPort* GetGraphicsPort() const { return fPort; }
    // Null when the port has no drawing mode.
    IDrawingMode* GetDrawingMode() const { return fMode; }

private:
    IGraphicsPort* fPort;
    IDrawingMode* fMode;
};
