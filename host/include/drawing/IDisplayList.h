#pragma once
// What a recording port was asked to do, for tests and for whoever wants to see a drawing:
// every call as a line of text, and every paint with the state it was painted in, in page
// coordinates (the port's translation applied).

#include "base/BaseTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class IDisplayList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDISPLAYLIST;

    // One fill, stroke, filled rectangle or image.
    struct Paint {
        // "fill", "stroke", "fillrect" or "image".
        std::string fOperation;
        // The path's elements as text, "M x y", "L x y", "C x1 y1 x2 y2 x3 y3", "Z"; for an
        // image "W x H at x y".
        std::vector<std::string> fPath;
        double fRed = 0.0, fGreen = 0.0, fBlue = 0.0;
        double fOpacity = 1.0;
        double fLineWidth = 1.0;
        int32 fDrawingMode = 0;
        // Whether a clip was in force.
        bool fClipped = false;
    };

    virtual const std::vector<std::string>& GetCalls() const = 0;
    virtual const std::vector<Paint>& GetPaints() const = 0;
    // The calls, one per line.
    virtual std::string Dump() const = 0;
    virtual void Clear() = 0;

    // For the port's own implementations.
    virtual void AddCall(const std::string& call) = 0;
    virtual void AddPaint(const Paint& paint) = 0;
};
