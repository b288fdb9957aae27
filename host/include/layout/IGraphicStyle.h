#pragma once
// A spline's stroke: its weight (points, 0 none) and where it lies against the path. The
// outer stroke bounds grow by weight / 2 for a centred stroke, by the weight for an outside
// one, and not at all for an inside one; a line's stroke is always centred on it.

#include "base/PMReal.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IGraphicStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICSTYLE;

    enum StrokeAlignment : int32 { kStrokeCentered = 0, kStrokeInside = 1, kStrokeOutside = 2 };

    virtual PMReal GetStrokeWeight() const = 0;
    virtual StrokeAlignment GetStrokeAlignment() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetStrokeWeight(const PMReal& weight) = 0;
    virtual void SetStrokeAlignment(StrokeAlignment alignment) = 0;
};
