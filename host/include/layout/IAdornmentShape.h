#pragma once
// An adornment of a page item: something drawn behind, inside or over the item that is not
// part of the document's content (labels, markers, status boxes). Its class is listed in
// the item's IPageItemAdornmentList; the host makes one object of that class per item and
// asks it at draw time, so the object reads whatever it shows from the document then and
// keeps nothing. Everything is in the page item's inner coordinates.
//
// `shape` is the page item's boss: query its interfaces (geometry, graphic-frame data, the
// plug-in's own data) on it.

#include "base/BaseTypes.h"
#include "base/PMMatrix.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class GraphicsData;

// When an adornment is drawn (bits of GetDrawOrderBits; one adornment may ask for several
// stages, the draw call then names the stage).
enum AdornmentDrawOrder : int32 {
    kAdornmentBeforeShape = 0x2,    // behind the item
    kAdornmentAfterContent = 0x20,  // over the item's content, under its frame's stroke
    kAdornmentAfterShape = 0x100,   // over the whole item
};

// What a drawing pass draws for, given to adornments of page items and of text.
enum AdornmentDrawFlags : int32 {
    kDrawForPrint = 0x200,      // a printed or exported page (PDF)
    kDrawScreenExtras = 0x800,  // the layout as the user sees it on screen, with its on-screen labels
    kDrawProxy = 0x1000,        // a picture of items away from the layout (previews, snapshots): no adornments
};

class IAdornmentShape : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IADORNMENTSHAPE;

    // The stages the adornment is drawn at (AdornmentDrawOrder bits).
    virtual int32 GetDrawOrderBits() = 0;
    // Draws onto the graphics data's port, which is in the item's inner coordinates.
    virtual void DrawAdornment(IPMUnknown* shape, int32 drawOrder, GraphicsData* graphics, int32 drawFlags) = 0;
    // What the adornment paints on screen and in print: `itemBounds` is the item's own box
    // through `innerToView`, and so is the answer.
    virtual PMRect GetPaintedAdornmentBounds(IPMUnknown* shape, int32 drawOrder, const PMRect& itemBounds,
                                             const PMMatrix& innerToView) = 0;
    virtual PMRect GetPrintedAdornmentBounds(IPMUnknown* shape, int32 drawOrder, const PMRect& itemBounds,
                                             const PMMatrix& innerToView) = 0;
    // The item's look changed (an adornment came or went): what the adornment paints is to be
    // drawn again. Painted bounds are redrawn anyway; this is for what they do not cover.
    virtual void Invalidate(IPMUnknown* shape, int32 drawOrder, const PMMatrix& innerToView) = 0;
    // Among adornments of one stage: the lower is drawn first (under the higher).
    virtual PMReal GetPriority() = 0;
    // Widens `bounds` (the item's content ink, through `innerToView`) by what the adornment
    // paints as part of the content; left alone by one that paints none.
    virtual void AddToContentInkBounds(IPMUnknown* shape, PMRect& bounds, const PMMatrix& innerToView) = 0;
    // Whether the adornment is drawn on printed and exported pages (kDrawForPrint passes).
    virtual bool16 WillPrint(IPMUnknown* shape) = 0;
    // Whether the adornment is drawn for a hidden item, which the layout itself leaves out.
    virtual bool16 WillDraw(IPMUnknown* shape, int32 drawFlags) = 0;
    // Whether `where` (inner coordinates) lies on what the adornment draws.
    virtual bool16 HitTest(IPMUnknown* shape, int32 drawOrder, const PMPoint& where) = 0;
};
