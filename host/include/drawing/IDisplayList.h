#pragma once
// What a recording port was asked to do, for tests and for whoever wants to see a drawing:
// every call as a line of text (numbers to three decimals), and every paint with the state
// it was painted in, in page coordinates (the port's transformation applied). The list also
// holds the port's graphics state and its stack of saved states. A paint keeps enough of
// what it painted (path, text, pixels) for a picture to be made of the list.

#include "base/BaseTypes.h"
#include "base/PMMatrix.h"
#include "base/PMRect.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <memory>
#include <string>
#include <vector>

class IDisplayList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDISPLAYLIST;

    // Pixels as a paint keeps them: premultiplied alpha, red, green, blue in one 32-bit
    // word a pixel (alpha in the high byte), rows top to bottom.
    struct Pixels {
        int32 fWidth = 0;
        int32 fHeight = 0;
        std::vector<uint32> fARGB;
    };
    // A path element in page coordinates: 'M' and 'L' one point, 'C' three, 'Z' none
    // (quadratic curves are kept as their cubic equivalent).
    struct PathElement {
        char fKind = 'M';
        double fPoints[6] = {0, 0, 0, 0, 0, 0};
    };

    // One fill, stroke, filled rectangle, image, text or icon.
    struct Paint {
        // "fill", "stroke", "fillrect", "image", "text" or "icon".
        std::string fOperation;
        // The path's elements as text, "M x y", "L x y", "Q x1 y1 x2 y2",
        // "C x1 y1 x2 y2 x3 y3", "Z"; for an image "W x H at x y"; for text what was shown.
        std::vector<std::string> fPath;
        double fRed = 0.0, fGreen = 0.0, fBlue = 0.0;
        double fOpacity = 1.0;
        double fLineWidth = 1.0;
        int32 fDrawingMode = 0;
        // Whether a clip was in force.
        bool fClipped = false;

        // What a picture of the paint needs beyond the dump.
        std::vector<PathElement> fElements;
        // The transformation in force: user space to page coordinates.
        PMMatrix fMatrix;
        std::vector<double> fDash;
        double fDashOffset = 0.0;
        // In page coordinates; meaningful while fClipped.
        PMRect fClip;
        std::string fFontName;
        double fFontSize = 0.0;
        // Text set right to left: its characters in their logical order, turned round as shown.
        bool fRightToLeft = false;
        // Text: what was shown (UTF-8) and where its baseline starts, in user space.
        std::string fText;
        double fX = 0.0, fY = 0.0;
        // Images and icons: the pixels, drawn with their top-left corner at fX, fY of user
        // space, through fImageMatrix (pixels to user space). Null for an icon without bytes.
        std::shared_ptr<const Pixels> fPixels;
        PMMatrix fImageMatrix;
    };

    // The graphics state in force.
    struct State {
        double fRed = 0.0, fGreen = 0.0, fBlue = 0.0;
        double fOpacity = 1.0;
        double fLineWidth = 1.0;
        std::vector<double> fDash;
        double fDashOffset = 0.0;
        // Where user space's origin lies on the page: fMatrix's translation.
        double fOriginX = 0.0, fOriginY = 0.0;
        PMMatrix fMatrix;
        bool fClipped = false;
        // In page coordinates; meaningful while fClipped.
        PMRect fClip;
        std::string fFontName;
        double fFontSize = 0.0;
        bool fRightToLeft = false;
    };

    virtual const std::vector<std::string>& GetCalls() const = 0;
    virtual const std::vector<Paint>& GetPaints() const = 0;
    // The calls, one per line.
    virtual std::string Dump() const = 0;
    // Forgets the calls and paints; the state stays.
    virtual void Clear() = 0;

    virtual State& GetState() = 0;
    virtual void SaveState() = 0;
    // False, the state unchanged, when nothing is saved.
    virtual bool RestoreState() = 0;
    virtual int32 GetSaveDepth() const = 0;
    // A fresh port's state with nothing saved (the host's draw pass between widgets).
    virtual void ResetState() = 0;

    virtual void AddCall(std::string call) = 0;
    virtual void AddPaint(Paint paint) = 0;
    // The paint added last; only after one was added.
    virtual Paint& GetLastPaint() = 0;
};

// A number as the dump shows it: three decimals, no trailing zeros, never "-0".
std::string DisplayListNumber(double value);
