#pragma once
// The image preview of a table cell: the images of one field as thumbnails, up to eight a
// page, in a yellow balloon that points at the cell the pointer rests on, with a page line
// and page arrows when they do not fit one page. A click in the balloon's right or left
// strip turns the page; a double click on a thumbnail makes its image the field's selected
// one. The sprite lives in the table's transient list: every paint hides it, drawing its
// cell shows it again, and a paint that leaves it hidden (or finds no room) drops it.
//
// A second mode paints a faint checkerboard over the whole control until its owner takes it
// away.
//
// Geometry is in the control's window coordinates, where the table draws and where the
// pointer and the cells' rectangles come from.

#include "ITBImageSprite.h"
#include "TBRefCountedList.h"
#include "TBUIFieldReference.h"
#include "TTBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"

#include <algorithm>

class ITBTableController;
class ITBUITableController;
class TBUIImageCache;

class TBUITestSprite final : public TTBRefCountedObject<ITBImageSprite> {
public:
    // Where the balloon sits.
    enum ePlacement : int32 { kNowhere = 0, kRightOfCell = 1, kLeftOfCell = 2, kAbovePointer = 4, kBelowPointer = 5 };
    static constexpr int32 kMostPerPage = 8;

    // What the layout works on, in view coordinates (the control's top left at 0,0).
    struct LayoutInput {
        int32 fImageCount = 0;
        int32 fSize = 80;         // the side of a thumbnail
        int32 fPointerSize = 10;  // depth and half height of the balloon's pointer
        PMRect fCell;
        PMPoint fAnchor;  // the pointer
        int32 fTableWidth = 0;
        int32 fTableHeight = 0;
        int32 fHeaderHeight = 0;
    };
    struct Layout {
        ePlacement fPlacement = kNowhere;
        PMRect fBounds;
        int32 fColumns = 0;
        int32 fRows = 0;
        // The thumbnails the grid was made for: a grid of more cells than that (seven
        // columns of two rows for eight) still shows no more on a page.
        int32 fCount = 0;
        int32 PerPage() const { return fPlacement == kNowhere ? 0 : std::min(fColumns * fRows, fCount); }
    };
    // The largest grid of at most eight thumbnails that finds room: right of the cell, else
    // left of it, else below or above the pointer; fewer columns, then fewer images, when
    // none does. Nowhere when not even one thumbnail fits.
    static Layout LayOut(const LayoutInput& input);
    // The thumbnail side the preferences ask for: 80, 120, 160 or a size in pixels.
    static int32 GetPreviewSize();

    // A preview of `field`'s images; `pointer` is where the pointer rests.
    TBUITestSprite(ITBTableController* model, ITBUITableController* controller, const ITBProjectProductField& field,
                   const PMPoint& pointer);
    // The checkerboard over the whole control.
    TBUITestSprite(ITBTableController* model, ITBUITableController* controller);
    ~TBUITestSprite() override;
    TBUITestSprite(const TBUITestSprite&) = delete;
    TBUITestSprite& operator=(const TBUITestSprite&) = delete;

    int32 GetTypeMask() const override;
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;
    int16 IsAlive() const override { return fAlive; }
    bool16 HitTest(int32 x, int32 y) const override;
    bool16 Click(IEvent* event, int32 x, int32 y) override;
    bool16 DoubleClick(IEvent* event, int32 x, int32 y) override;

    void SetVisible(int16 visible) override { fVisible = visible; }
    int16 IsVisible() const override { return fVisible; }
    ITBField* GetField() const override { return fFieldReference.GetField(); }
    const PMString& GetCellCommand() const override { return fFieldReference.GetTabularKey(); }
    void SetCellRect(const PMRect& cell) override;
    const ITBProjectProductField& GetFieldReference() const override { return fFieldReference; }
    const ITBProjectProductField& GetSelectedImageReference() const override { return fSelectedImageReference; }
    PMRect GetSelectedImageBounds() const override;

    // As the last paint left them.
    int32 GetCurrentPage() const { return fCurrentPage; }
    int32 GetPageCount() const { return fPageCount; }
    int32 GetSelectedIndex() const { return fSelectedIndex; }
    int32 GetImageCount() const { return fImages.Length(); }
    ePlacement GetPlacement() const { return fPlacement; }
    const PMRect& GetBounds() const { return fBounds; }
    const K2Vector<PMRect>& GetThumbnailRects() const { return fThumbnailRects; }

private:
    // The control's top left in window coordinates, and the layout for the current state.
    PMPoint GetOrigin() const;
    Layout LayOutNow() const;
    void DrawPreview(IGraphicsPort* port, IGraphicsContext* context);
    void DrawTestPattern(IGraphicsPort* port);
    void BalloonPath(IGraphicsPort* port, const PMRect& bounds) const;

    int32 fPointerSize = 10;
    int16 fVisible = 0;
    int16 fAlive = 0;
    PMRect fCellRect;
    ITBTableController* fModelController = nullptr;
    ITBUITableController* fController = nullptr;
    TBRefCountedList<TBUIImageCache> fImages;
    TBUIFieldReference fFieldReference;
    TBUIFieldReference fSelectedImageReference;
    int32 fSelectedIndex = -1;
    K2Vector<PMRect> fThumbnailRects;
    PMRect fBounds;
    int32 fCurrentPage = 1;
    int32 fPageCount = 0;
    int32 fPerPage = 0;
    ePlacement fPlacement = kNowhere;
    PMPoint fAnchor;
    int16 fTestPattern = 0;
};
