#pragma once
// A port drawn on in points: a current path built by the path calls, painted by fill and
// stroke (either empties the path), and a graphics state saved and restored as a stack:
// colour, opacity, line width, dash, font, the clip and the transformation. Each
// transformation call applies before the ones already in force (what is drawn next is
// first scaled, then placed by the earlier translation). A new port draws black, opaque,
// with solid lines 1 point wide, unclipped and untransformed, in no font.

#include "base/BaseTypes.h"
#include "base/PMMatrix.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

struct AGMImageRecord;

class IGraphicsPort : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICSPORT;

    virtual void gsave() = 0;
    // With nothing saved the state stays as it is and the port records the fault.
    virtual void grestore() = 0;

    // Each component 0 to 1.
    virtual void setrgbcolor(const PMReal& red, const PMReal& green, const PMReal& blue) = 0;
    virtual void setopacity(const PMReal& opacity) = 0;
    virtual void setlinewidth(const PMReal& width) = 0;
    // Dash and gap lengths in turn, starting `offset` into the pattern; none draws solid.
    virtual void setdash(int32 count, const PMReal* lengths, const PMReal& offset) = 0;

    virtual void newpath() = 0;
    virtual void moveto(const PMReal& x, const PMReal& y) = 0;
    virtual void lineto(const PMReal& x, const PMReal& y) = 0;
    // A quadratic curve through control point 1 to point 2.
    virtual void quadto(const PMReal& x1, const PMReal& y1, const PMReal& x2, const PMReal& y2) = 0;
    virtual void curveto(const PMReal& x1, const PMReal& y1, const PMReal& x2, const PMReal& y2, const PMReal& x3,
                         const PMReal& y3) = 0;
    virtual void closepath() = 0;
    // A closed rectangle of the path.
    virtual void rectpath(const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height) = 0;

    virtual void fill() = 0;
    virtual void stroke() = 0;
    // Intersects the clip with the current path's bounds, then empties the path.
    virtual void clip() = 0;
    // A rectangle filled at once, the current path left alone.
    virtual void fillrect(const PMReal& x, const PMReal& y, const PMReal& width, const PMReal& height) = 0;

    virtual void translate(const PMReal& x, const PMReal& y) = 0;
    virtual void scale(const PMReal& sx, const PMReal& sy) = 0;
    // In degrees, counter-clockwise as seen on the page, as page items' angles are.
    virtual void rotate(const PMReal& degrees) = 0;
    virtual void concat(const PMMatrix& matrix) = 0;
    // Draws the image's pixels with their top-left corner at the origin, through `matrix`.
    virtual void image(const AGMImageRecord* image, const PMMatrix& matrix, int32 flags) = 0;

    // The font text is shown in: a name and a size in points.
    virtual void selectfont(const PMString& name, const PMReal& size) = 0;
    // Whether text shown next is set right to left (a run of a right-to-left paragraph's
    // Arabic or Hebrew, or the spaces and signs between them): its characters stay in their
    // logical order, the port turns them round and mirrors brackets. Off in a new port, and
    // text shown with it off takes its direction from its own first letter.
    virtual void setrighttoleft(bool16 rightToLeft) = 0;
    // `text` with its baseline starting at x, y in the font and colour in force.
    virtual void show(const PMReal& x, const PMReal& y, const PMString& text) = 0;
};
